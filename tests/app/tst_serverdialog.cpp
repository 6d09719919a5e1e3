#include "app/serverdialog.h"

#include <QtTest>
#include <QtWidgets>

// Host, port, database and user, between bars.
static QStringList fields(const char *barred)
{
    return QString::fromUtf8(barred).split(QLatin1Char('|'));
}

// The connect dialog starts from the last server and makes an address of its fields.
class TestServerDialog : public QObject
{
    Q_OBJECT

private slots:
    void address_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("typed"); // over what was shown
        QTest::addColumn<QString>("address");
        const QStringList lastServer = fields("db.example.org|5433|phrases|anna");
        QTest::newRow("last server, TLS kept, password dropped")
            << "postgresql://anna:secret@db.example.org:5433/phrases?sslmode=require" << lastServer << lastServer
            << "postgresql://anna@db.example.org:5433/phrases?sslmode=require";
        QTest::newRow("another host and user")
            << "postgresql://anna@old/phrases?sslmode=verify-full" << fields("old|0|phrases|anna")
            << fields("new.example.org|5434|phrases|boris")
            << "postgresql://boris@new.example.org:5434/phrases?sslmode=verify-full";
        QTest::newRow("after a file") << "/home/anna/phrases.db" << fields("|0||") << fields("  db  |0|team|")
                                      << "postgresql://db/team";
    }

    void address()
    {
        QFETCH(QString, last);
        QFETCH(QStringList, typed);
        ServerDialog dialog(last);
        auto *host = dialog.findChild<QLineEdit *>(QStringLiteral("host"));
        auto *port = dialog.findChild<QSpinBox *>();
        auto *database = dialog.findChild<QLineEdit *>(QStringLiteral("database"));
        auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("user"));
        QTEST((QStringList{host->text(), QString::number(port->value()), database->text(), user->text()}), "shown");
        host->setText(typed[0]);
        port->setValue(typed[1].toInt());
        database->setText(typed[2]);
        user->setText(typed[3]);
        QTEST(dialog.address(), "address");
    }
};

QTEST_MAIN(TestServerDialog)
#include "tst_serverdialog.moc"
