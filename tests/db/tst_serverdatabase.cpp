#include "../common/pgcluster.h"
#include "browser/phrasemodel.h"
#include "db/databasefile.h"
#include "db/phraseconnection.h"
#include "db/phrasestore.h"
#include "db/serveraddress.h"
#include "db/serverdatabase.h"
#include "db/servernotices.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

Q_DECLARE_METATYPE(DatabaseCheck)

// What a server adds to a file: its address, its roles, its notifications and its restarts.
class TestServerDatabase : public QObject
{
    Q_OBJECT

private slots:
    void address_data();
    void address();
    void initTestCase();
    void cleanup();
    void roles_data();
    void roles();
    void missingColumn_isRefused();
    void notices_tellOthersChangesOnce();
    void restart_keepsRowsAndConnectsAgain();
    void edit_leavesRowsInTheirPlace();

private:
    QSqlDatabase openAs(const QString &user, DatabaseCheck *check = nullptr, QString *error = nullptr);
    PgCluster cluster;
};

void TestServerDatabase::address_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full") << "postgresql://anna:s3cret@db.example.org:5433/phrases?sslmode=require" << true << "phrases"
                          << "anna"
                          << "s3cret"
                          << "postgresql://anna@db.example.org:5433/phrases?sslmode=require";
    QTest::newRow("socket folder in the query") << "postgres:///team?host=/run/pg&user=bob" << true << "team"
                                                << "bob"
                                                << ""
                                                << "postgresql://bob@/team?host=/run/pg";
    QTest::newRow("percent-encoded socket host and password")
        << "postgresql://anna:p%40ss%3Aw@%2Frun%2Fpg/team" << true << "team"
        << "anna"
        << "p@ss:w"
        << "postgresql://anna@/team?host=/run/pg";
    QTest::newRow("password in the query") << "postgresql://h/db?password=x%26y&application_name=a%20b" << true << "db"
                                           << ""
                                           << "x&y"
                                           << "postgresql://h/db?application_name=a%20b";
    QTest::newRow("IPv6 host with port") << "postgresql://[::1]:6000/db" << true << "db"
                                         << ""
                                         << ""
                                         << "postgresql://[::1]:6000/db";
    QTest::newRow("port not a number") << "postgresql://h:abc/db" << false << "db"
                                       << ""
                                       << ""
                                       << "postgresql://h:abc/db";
    QTest::newRow("a file path") << "/home/anna/phrases.db" << false << ""
                                 << ""
                                 << ""
                                 << "postgresql:///";
}

void TestServerDatabase::address()
{
    QFETCH(QString, uri);
    const ServerAddress address = ServerAddress::parse(uri);
    QCOMPARE(ServerAddress::isServerAddress(uri), uri.startsWith(QLatin1String("postgres")));
    QTEST(address.isValid(), "valid");
    QTEST(address.database(), "database");
    QTEST(address.user(), "user");
    QTEST(address.password(), "password");
    QTEST(address.shown(), "shown");
    QVERIFY(!address.password().isEmpty() || !withoutPassword(uri).contains(QLatin1String("s3cret")));
}

void TestServerDatabase::initTestCase()
{
    QUILLARY_START_PG(cluster);
    QVERIFY(cluster.psql(QStringLiteral("CREATE ROLE reader LOGIN; CREATE ROLE stranger LOGIN")));
    DatabaseCheck check = DatabaseCheck::CannotOpen;
    QString error;
    openAs(PgCluster::admin, &check, &error);
    QVERIFY2(check == DatabaseCheck::Ok, qPrintable(error));
    QVERIFY(cluster.psql(QStringLiteral("GRANT SELECT ON TypeText TO reader")));
    QString version;
    QVERIFY(cluster.psql(QStringLiteral("SELECT version FROM QuillarySchema"), &version));
    QCOMPARE(version, QStringLiteral("1"));
}

void TestServerDatabase::cleanup()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase TestServerDatabase::openAs(const QString &user, DatabaseCheck *check, QString *error)
{
    QSqlDatabase db = phraseConnection(cluster.uri(QStringLiteral("quillary"), user), user);
    QString text;
    const DatabaseCheck result = openServerDatabase(db, cluster.uri(QStringLiteral("quillary"), user), &text);
    if (check)
        *check = result;
    if (error)
        *error = text;
    return db;
}

void TestServerDatabase::roles_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<DatabaseCheck>("check");
    QTest::addColumn<bool>("writable");
    QTest::newRow("owner") << PgCluster::admin << DatabaseCheck::Ok << true;
    QTest::newRow("SELECT only opens read-only") << "reader" << DatabaseCheck::Ok << false;
    QTest::newRow("no access is told at once") << "stranger" << DatabaseCheck::CannotOpen << false;
}

void TestServerDatabase::roles()
{
    QFETCH(QString, user);
    DatabaseCheck check = DatabaseCheck::Ok;
    QString error;
    const QSqlDatabase db = openAs(user, &check, &error);
    QTEST(check, "check");
    QTEST(isWritableDatabase(db), "writable");
    QCOMPARE(error.contains(QLatin1String("permission denied")), check != DatabaseCheck::Ok);
}

void TestServerDatabase::missingColumn_isRefused()
{
    QVERIFY(cluster.psql(QStringLiteral("CREATE DATABASE partial")));
    QVERIFY(cluster.psql(QStringLiteral("CREATE TABLE TypeText (id serial, Str text)"), nullptr,
                         QStringLiteral("partial")));
    QSqlDatabase db = phraseConnection(cluster.uri(QStringLiteral("partial")), QStringLiteral("partial"));
    QString error;
    QCOMPARE(openServerDatabase(db, cluster.uri(QStringLiteral("partial")), &error), DatabaseCheck::MissingColumns);
    QVERIFY2(error.contains(QLatin1String("Labels")), qPrintable(error));
    QVERIFY(!db.isOpen());
}

void TestServerDatabase::notices_tellOthersChangesOnce()
{
    QSqlDatabase mine = openAs(PgCluster::admin);
    ServerNotices notices;
    notices.setConnection(mine.connectionName());
    QSignalSpy told(&notices, &ServerNotices::changed);
    notices.start();
    QVERIFY(PhraseStore(mine.connectionName()).insert({PhraseRecord()}, nullptr, nullptr));
    QTest::qWait(300);
    QCOMPARE(told.count(), 0); // its own write

    QVERIFY(cluster.psql(QStringLiteral("INSERT INTO TypeText (Str) SELECT 'x' FROM generate_series(1, 20)")));
    QVERIFY(told.wait(2000));
    QTest::qWait(300);
    QCOMPARE(told.count(), 1); // one for the burst

    notices.stop();
    QVERIFY(cluster.psql(QStringLiteral("DELETE FROM TypeText")));
    QTest::qWait(300);
    QCOMPARE(told.count(), 1);
    notices.start(); // what happened while the table had no focus
    QVERIFY(told.wait(2000));
}

void TestServerDatabase::restart_keepsRowsAndConnectsAgain()
{
    QVERIFY(cluster.psql(QStringLiteral("INSERT INTO TypeText (Str) VALUES ('kept')")));
    PhraseModel model(nullptr, openAs(PgCluster::admin));
    model.setTable(PhraseStore::tableName());
    QVERIFY(model.select());
    const int rows = model.rowCount();
    QVERIFY(rows > 0);
    QSignalSpy notes(&model, &PhraseModel::notice);
    QSignalSpy failures(&model, &PhraseModel::writeFailed);

    QVERIFY(cluster.control(QStringLiteral("stop")));
    QVERIFY(!model.select());
    QCOMPARE(model.rowCount(), rows);
    QVERIFY(!model.countUse(0, nullptr));
    QCOMPARE(model.value(0, PhraseStore::Frequency).toInt(), 0);
    QCOMPARE(notes.count(), 2);
    QVERIFY(notes.first().first().toString().contains(QLatin1String("lost")));

    QVERIFY(cluster.control(QStringLiteral("start")));
    int count = 0;
    QVERIFY(model.countUse(0, &count));
    QCOMPARE(count, 1);
    QCOMPARE(notes.last().first().toString(), QObject::tr("Connected to the server again."));
    QCOMPARE(failures.count(), 0);
}

// The server stores an edited row anew at the end of its table; the rows must not follow it there.
void TestServerDatabase::edit_leavesRowsInTheirPlace()
{
    QVERIFY(cluster.psql(QStringLiteral("TRUNCATE TypeText; INSERT INTO TypeText (Str) VALUES ('a'), ('b'), ('c')")));
    PhraseModel model(nullptr, openAs(PgCluster::admin));
    model.setTable(PhraseStore::tableName());
    QVERIFY(model.select());
    QVERIFY(model.writeField(0, PhraseStore::Labels, QStringLiteral("edited")));
    QVERIFY(model.select());
    QCOMPARE(model.value(0, PhraseStore::Str).toString(), QStringLiteral("a"));
    QCOMPARE(model.value(2, PhraseStore::Str).toString(), QStringLiteral("c"));
}

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_serverdatabase.moc"
