#include "../common/pgcluster.h"
#include "browser/phrasemodel.h"
#include "db/databasefile.h"
#include "db/phraseconnection.h"
#include "db/phrasestore.h"
#include "db/serveraddress.h"
#include "db/serverdatabase.h"
#include "db/servernotices.h"

#include <QtSql>
#include <QtTest>

Q_DECLARE_METATYPE(DatabaseCheck)

// What a server adds to a file: its address, its roles, its notifications and its restarts.
class TestServerDatabase : public QObject
{
    Q_OBJECT

    PgCluster cluster;
    QString error; // from the last openAs()

    // The program's connection to the database as the user, and how opening it went.
    auto openAs(const QString &user, const QString &database = QStringLiteral("quillary"))
    {
        QSqlDatabase db = phraseConnection(cluster.uri(database, user), user + database);
        error.clear();
        const DatabaseCheck check = openServerDatabase(db, cluster.uri(database, user), &error);
        return std::pair(db, check);
    }

private slots:
    void address_data()
    {
        for (const char *column : {"uri", "database", "user", "password", "shown"})
            QTest::addColumn<QString>(column);
        QTest::addColumn<bool>("valid");
        const auto add = [](const char *row, const char *uri, const char *database, const char *user,
                            const char *password, const char *shown, bool valid = true) {
            QTest::newRow(row) << uri << database << user << password << shown << valid;
        };
        add("full", "postgresql://anna:s3cret@db.example.org:5433/phrases?sslmode=require", "phrases", "anna", "s3cret",
            "postgresql://anna@db.example.org:5433/phrases?sslmode=require");
        add("socket folder in the query", "postgres:///team?host=/run/pg&user=bob", "team", "bob", "",
            "postgresql://bob@/team?host=/run/pg");
        add("percent-encoded socket host and password", "postgresql://anna:p%40ss%3Aw@%2Frun%2Fpg/team", "team", "anna",
            "p@ss:w", "postgresql://anna@/team?host=/run/pg");
        add("password in the query", "postgresql://h/db?password=x%26y&application_name=a%20b", "db", "", "x&y",
            "postgresql://h/db?application_name=a%20b");
        add("IPv6 host with port", "postgresql://[::1]:6000/db", "db", "", "", "postgresql://[::1]:6000/db");
        add("port not a number", "postgresql://h:abc/db", "db", "", "", "postgresql://h:abc/db", false);
        add("a file path", "/home/anna/phrases.db", "", "", "", "postgresql:///", false);
    }

    void address()
    {
        QFETCH(QString, uri);
        const ServerAddress address = ServerAddress::parse(uri);
        QCOMPARE(ServerAddress::isServerAddress(uri), uri.startsWith(QLatin1String("postgres")));
        QTEST(address.isValid(), "valid");
        QTEST(address.database(), "database");
        QTEST(address.user(), "user");
        QTEST(address.password(), "password");
        QTEST(address.shown(), "shown");
    }

    void initTestCase()
    {
        QUILLARY_START_PG(cluster);
        QVERIFY2(openAs(PgCluster::admin).second == DatabaseCheck::Ok, qPrintable(error));
        QVERIFY(cluster.psql(QStringLiteral("CREATE ROLE reader LOGIN; CREATE ROLE stranger LOGIN; "
                                            "GRANT SELECT ON TypeText TO reader")));
        QString version;
        QVERIFY(cluster.psql(QStringLiteral("SELECT version FROM QuillarySchema"), &version));
        QCOMPARE(version, QStringLiteral("1"));
        QVERIFY(cluster.psql(QStringLiteral("CREATE DATABASE partial")));
        QVERIFY(cluster.psql(QStringLiteral("CREATE TABLE TypeText (id serial, Str text)"), nullptr,
                             QStringLiteral("partial")));
    }

    void cleanup()
    {
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    // Left open only when usable; "says" is a part of the error.
    void open_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<DatabaseCheck>("check");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("says");
        const QString quillary = QStringLiteral("quillary");
        QTest::newRow("owner") << PgCluster::admin << quillary << DatabaseCheck::Ok << true << QString();
        QTest::newRow("SELECT only opens read-only") << "reader" << quillary << DatabaseCheck::Ok << false << QString();
        QTest::newRow("no access is told at once")
            << "stranger" << quillary << DatabaseCheck::CannotOpen << false << "permission denied";
        QTest::newRow("columns missing") << PgCluster::admin << "partial" << DatabaseCheck::MissingColumns << false
                                         << "Labels";
    }

    void open()
    {
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QString, says);
        const auto [db, check] = openAs(user, database);
        QTEST(check, "check");
        QCOMPARE(db.isOpen(), check == DatabaseCheck::Ok);
        QTEST(isWritableDatabase(db), "writable");
        QCOMPARE(error.isEmpty(), says.isEmpty());
        QVERIFY2(error.contains(says), qPrintable(error));
    }

    void notices_tellOthersChangesOnce()
    {
        const QSqlDatabase mine = openAs(PgCluster::admin).first;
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

    // The server stores an edited row anew at the end of its table; the rows must not follow it there.
    // A restart loses no row, and the model connects again by itself.
    void model_keepsRowsInPlaceAndThroughRestart()
    {
        QVERIFY(
            cluster.psql(QStringLiteral("TRUNCATE TypeText; INSERT INTO TypeText (Str) VALUES ('a'), ('b'), ('c')")));
        PhraseModel model(nullptr, openAs(PgCluster::admin).first);
        model.setTable(PhraseStore::tableName());
        QVERIFY(model.select());
        QVERIFY(model.writeField(0, PhraseStore::Labels, QStringLiteral("edited")));
        QVERIFY(model.select());
        QCOMPARE(model.value(0, PhraseStore::Str).toString(), QStringLiteral("a"));
        QCOMPARE(model.value(2, PhraseStore::Str).toString(), QStringLiteral("c"));
        QSignalSpy notes(&model, &PhraseModel::notice);
        QSignalSpy failures(&model, &PhraseModel::writeFailed);

        QVERIFY(cluster.control(QStringLiteral("stop")));
        QVERIFY(!model.select());
        QCOMPARE(model.rowCount(), 3);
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
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_serverdatabase.moc"
