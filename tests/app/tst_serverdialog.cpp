#include "app/serverdialog.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// The connect dialog starts from the last server and makes an address of its fields.
namespace {
// Host, port, database and user, between bars.
QStringList fields(const char *barred)
{
    return QString::fromUtf8(barred).split(QLatin1Char('|'));
}
} // namespace

class TestServerDialog : public QObject
{
    Q_OBJECT

private slots:
    void address_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("typed"); // host, port, database, user; empty keeps the field
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("address");
        QTest::newRow("last server, TLS kept, password dropped")
            << "postgresql://anna:secret@db.example.org:5433/phrases?sslmode=require" << fields("|||")
            << fields("db.example.org|5433|phrases|anna")
            << "postgresql://anna@db.example.org:5433/phrases?sslmode=require";
        QTest::newRow("another host and user")
            << "postgresql://anna@old/phrases?sslmode=verify-full" << fields("new.example.org|0||boris")
            << fields("old|0|phrases|anna") << "postgresql://boris@new.example.org/phrases?sslmode=verify-full";
        QTest::newRow("after a file") << "/home/anna/phrases.db" << fields("  db  ||team|") << fields("|0||")
                                      << "postgresql://db/team";
    }

    void address()
    {
        QFETCH(QString, last);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        ServerDialog dialog(last);
        auto *port = dialog.findChild<QSpinBox *>();
        QLineEdit *edit[] = {dialog.findChild<QLineEdit *>(QStringLiteral("host")), nullptr,
                             dialog.findChild<QLineEdit *>(QStringLiteral("database")),
                             dialog.findChild<QLineEdit *>(QStringLiteral("user"))};
        for (int i = 0; i < 4; ++i) {
            const QString now = i == 1 ? QString::number(port->value()) : edit[i]->text();
            QCOMPARE(now, shown[i]);
            if (typed[i].isEmpty())
                continue;
            if (i == 1)
                port->setValue(typed[i].toInt());
            else
                edit[i]->setText(typed[i]);
        }
        QTEST(dialog.address(), "address");
    }
};

QTEST_MAIN(TestServerDialog)
#include "tst_serverdialog.moc"
