// What a screen reader gets from the main window: every control has a name it can say, and the
// keyboard goes through the window from top left to bottom right.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest>

#include "shell_qt/form_fixture.h"

namespace bw {

// Qt Test calls init and cleanup around each data row, not just around each test function, so each
// control in the table is looked up in a freshly opened window.
class AccessibilityTest : public QObject, public testing::FormFixture {
  Q_OBJECT

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void controlsAreNamedByCaptionOrRole_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const std::pair<const char*, const char*> rows[] = {
        {"CB_Connections", "Connection selector"}, {"Site", "Host"}, {"PPort", "Port"}, {"SPort", "Alternate port"},
        {"CMD_CONNECT", "Connect"}, {"CMD_DISCONNECT", "Disconnect"}, {"t", "Main output"},
        {"HistT", "History output"}, {"DBGWindow", "Debug output"}, {"Mwindow0", "Custom output 1"},
        {"Mwindow3", "Custom output 4"}, {"HistView", "History viewer"}, {"Text1", "Input line"},
        {"Tseek", "Search text"}, {"DList", "Log dates"}, {"BSeek", "Seek"}, {"BFilter", "Filter"},
        {"txtTRGLabel", "Trigger name"}, {"TxtTrgFlags", "Trigger flags"}, {"txtTRGBody", "Trigger body"},
        {"TList", "Trigger files"}, {"btnTRGSave", "Save"}, {"Reload", "Reload Triggers"},
        {"txtMacrosLabel", "Macro name"}, {"txtMacrosCommands", "Macro commands"}, {"Mlist", "Macro files"},
        {"DebugInfo", "Debug"}, {"IG", "Graphics"}, {"CT", "Cleaner Text"}, {"CMD_SaveConnection", "Connections"},
        {"CMD_About", "About"}, {"BTN_BULK", "Bulk"}, {"BTN_Flags", "Flags"}, {"Frame3", "Status box"},
        {"Info1_8", "Hp current"}, {"Info1_7", "Hp maximum"}, {"Info1_0", "Str"}, {"Info1_31", "Head first"},
        {"XInfo_0", "Age"}, {"InfoTabs", "Status tabs"},
    };
    // The object name is also the row's name, so a failure is reported under the control it
    // concerns.
    for (const auto& [control, name] : rows) QTest::newRow(control) << QString(control) << QString(name);
  }
  void controlsAreNamedByCaptionOrRole() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    // Looked up as a plain QWidget because the table mixes buttons, edits, lists and tabs; a
    // control that was renamed or removed fails on the next line instead of being read through a
    // null pointer.
    auto* widget = form().findChild<QWidget*>(control);
    QVERIFY2(widget != nullptr, qPrintable(control));
    QCOMPARE(widget->accessibleName(), name);
  }

  // Nothing the keyboard can reach is left without a name.
  void everyFocusableControlHasAName() {
    for (auto* widget : form().findChildren<QWidget*>()) {
      // Controls that take focus by click alone are skipped. findChildren also goes down into
      // dialogs owned by the form; their window() is the dialog itself, so they are left out here.
      if ((widget->focusPolicy() & Qt::TabFocus) == 0 || widget->window() != &form()) continue;
      if (qobject_cast<QTabBar*>(widget) != nullptr) continue;  // its tabs are named by their captions
      // The class name is in the message because a widget without an accessible name may well have
      // no object name either.
      QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName() + " " + widget->metaObject()->className()));
    }
  }

  void tabOrderFollowsTheLeftColumnDown() {
    QWidget* w = form().findChild<QWidget*>("CB_Connections");
    QStringList order;
    // The focus chain holds widgets Tab does not stop at as well, so the inner loop steps over
    // them and six counts real stops. The step in the loop header leaves the widget just recorded,
    // or it would be found again. A missing first control gives an empty list and a failed
    // comparison, not a crash.
    for (int i = 0; i < 6 && w != nullptr; ++i, w = w->nextInFocusChain()) {
      while (w != nullptr && (w->focusPolicy() & Qt::TabFocus) == 0) w = w->nextInFocusChain();
      if (w != nullptr) order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"CB_Connections", "Site", "PPort", "SPort", "CMD_CONNECT", "CMD_DISCONNECT"}));
  }
};

}  // namespace bw

// Supplies a main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(bw::AccessibilityTest)
#include "accessibility_test.moc"
