/*
 * Passes argument lists to ReadCommandLine and compares the action, home folder, host, port and
 * error text it returns with a table row. The rows cover both ways to give an option its value, an
 * address as two words or as a URL, and the input that is refused.
 */
#include <QtTest>

#include "shell/qt/command_line_reader.h"

namespace bw {

// The option syntax is Qt's; what reaches the decision from it is checked here.
class CommandLineReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void optionsReachTheDecision_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("error");
    // The action travels through the table as an int, so the column needs no meta-type for the
    // enum.
    const int run = static_cast<int>(CommandLine::Action::kRun);
    const int err = static_cast<int>(CommandLine::Action::kError);
    QTest::newRow("none") << QStringList{} << run << "" << "" << 0 << "";
    // The blank in the folder shows that a value arrives whole and is not split again.
    QTest::newRow("--home DIR host port") << QStringList{"--home", "/tmp/b w", "h", "4201"} << run << "/tmp/b w" << "h" << 4201 << "";
    QTest::newRow("--home=DIR url") << QStringList{"--home=/d", "telnet://h:7"} << run << "/d" << "h" << 7 << "";
    QTest::newRow("-v") << QStringList{"-v"} << static_cast<int>(CommandLine::Action::kVersion) << "" << "" << 0 << "";
    QTest::newRow("--help") << QStringList{"--help"} << static_cast<int>(CommandLine::Action::kHelp) << "" << "" << 0 << "";
    // An error leaves the other fields at their defaults: "h" was given but the host is expected
    // empty.
    QTest::newRow("unknown") << QStringList{"--frobnicate", "h"} << err << "" << "" << 0 << "unknown option --frobnicate";
    // This wording is the Qt parser's own, passed on unchanged.
    QTest::newRow("no value") << QStringList{"--home"} << err << "" << "" << 0 << "Missing value after '--home'.";
    QTest::newRow("--site and an address") << QStringList{"--site=mud", "h"} << err << "" << "" << 0
                                           << "--site and an address cannot be given together";
    QTest::newRow("unknown with a value") << QStringList{"--x=1"} << err << "" << "" << 0 << "unknown option --x";
    QTest::newRow("a negative port is an option") << QStringList{"h", "-5"} << err << "" << "" << 0 << "unknown option -5";
  }
  void optionsReachTheDecision() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, home);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, error);
    QString usage;
    // The parser takes the first element as the program name, as in argv, so one is put in front.
    const CommandLine line = ReadCommandLine(QStringList{"brackwater"} + arguments, &usage);
    QCOMPARE(static_cast<int>(line.action), action);
    // An absent home folder is compared as an empty string; a row cannot tell the two apart.
    QCOMPARE(QString::fromStdString(line.home.value_or("").string()), home);
    QCOMPARE(QString::fromStdString(line.host), host);
    QCOMPARE(static_cast<int>(line.port), port);
    QCOMPARE(QString::fromStdString(line.error), error);
    // Checked on each row, so the usage text must be filled in even when the arguments are
    // refused.
    QVERIFY(usage.contains("--home <DIR>"));
  }
};

}  // namespace bw

QTEST_GUILESS_MAIN(bw::CommandLineReaderTest)
#include "command_line_reader_test.moc"
