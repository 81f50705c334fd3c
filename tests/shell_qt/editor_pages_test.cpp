/*
 * Works the trigger and macro pages as a user would: fills the boxes, clicks the buttons, answers
 * the questions and then compares boxes, lists and files on disk. The helpers find controls by
 * object name, and Answer has to come before the click that raises its question, as that click
 * waits for the box to close. What the question said is kept in members and checked afterwards.
 * The tests also cover files whose names or text need a particular encoding.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "form_fixture.h"
#include "shell/qt/twips.h"

namespace bw::testing {

class EditorPagesTest : public QObject, public FormFixture {
  Q_OBJECT

 private:
  // Replaces the whole content of a control, whether it is a single line or a text box; the name
  // alone decides which.
  void Type(const char* name, const QString& text) {
    auto* line = form().findChild<QLineEdit*>(name);
    if (line != nullptr) {
      line->selectAll();
      // Typed key by key where the test's keyboard has the keys; else as an input method would.
      if (text.toLatin1() == text.toUtf8()) QTest::keyClicks(line, text);
      else line->insert(text);
      return;
    }
    // As pasted: the box's own change signal carries it, as it does for typing.
    auto* box = Find<QPlainTextEdit>(name);
    box->selectAll();
    box->insertPlainText(text);
  }
  void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
  // A real double click begins with a single one, which chooses the row, so both are sent. They go
  // to the viewport because visualItemRect is in its coordinates.
  void DoubleClick(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  QString Text(const char* name) {
    if (auto* line = form().findChild<QLineEdit*>(name)) return line->text();
    return Find<QPlainTextEdit>(name)->toPlainText();
  }
  // A file that cannot be opened reads as an empty string, which the last test uses to show that
  // none was written.
  std::string FileText(const std::filesystem::path& relative) {
    std::ifstream in(home() / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The next question box gets `button`; its title and text are kept.
  void Answer(QMessageBox::StandardButton button) {
    // Cleared here so that a question that does not come up leaves it empty and fails the
    // comparison.
    asked_.clear();
    WhenModalOpens([this, button](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      asked_ = box->windowTitle() + ": " + box->text();
      // Read while the box is open, as the box may be gone once its button is clicked.
      defaultIsNo_ = box->defaultButton() == box->button(QMessageBox::No);
      box->button(button)->click();
    });
  }
  // Each of the four numbers is converted on its own, so position and size are rounded separately
  // and not the right and bottom edges.
  QRect Twips(const QWidget* on, int left, int top, int width, int height) {
    return {TwipsToPixels(on, left), TwipsToPixels(on, top), TwipsToPixels(on, width), TwipsToPixels(on, height)};
  }

  // The last question as "title: text", set while the box is open and read after the click has
  // returned.
  QString asked_;
  bool defaultIsNo_ = false;

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void controlsSitAtTheirDesignPositions() {
    struct Place {
      const char* name;
      int left, top, width, height;
    } places[] = {
        {"txtTRGLabel", 600, 360, 5655, 375},   {"TxtTrgFlags", 120, 960, 6135, 1215},
        {"txtTRGBody", 120, 2520, 9135, 3615},  {"TList", 6360, 960, 2895, 900},
        {"Reload", 6360, 2040, 1335, 375},      {"brefresh2", 8040, 2040, 1215, 375},
        {"btnTRGNew", 840, 6240, 1215, 375},    {"btnTRGSave", 2160, 6240, 1215, 375},
        {"btnTRGDelete", 3480, 6240, 1215, 375}, {"txtMacrosLabel", 720, 600, 6495, 375},
        {"txtMacrosCommands", 240, 1320, 6975, 4815}, {"MListName", 7320, 360, 1815, 255},
        {"Mlist", 7320, 600, 1935, 5520},       {"BTNMacrosNew", 720, 6240, 1215, 375},
        {"BTNMacrosSave", 2040, 6240, 1215, 375}, {"BTNMacrosDelete", 3360, 6240, 1215, 375},
        {"brefresh3", 7440, 6240, 855, 375},    {"Command1", 8400, 6240, 855, 375},
    };
    for (const Place& p : places) {
      // At 96 dots per inch a listed top of 960 becomes 600 on the page, which is 40 pixels.
      auto* widget = Find<QWidget>(p.name);
      // Positions are in the tab set's coordinates, whose row of tabs lies above the page.
      QCOMPARE(widget->geometry(), Twips(widget, p.left, p.top - 360, p.width, p.height));
    }
    QCOMPARE(Find<QWidget>("Option1_1")->geometry(), Twips(&form(), 1200, 240, 1455, 255));
    QVERIFY(Find<QRadioButton>("Option1_0")->isChecked());
    QCOMPARE(Find<QPushButton>("Reload")->text(), QString("&Reload Triggers"));
    // The button's parent is the page that holds it, so this checks that the trigger page is the
    // second tab.
    QCOMPARE(Find<QTabWidget>("ToolsTabs")->indexOf(Find<QWidget>("Reload")->parentWidget()), 1);
    QCOMPARE(Text("txtTRGLabel"), QString("?.trigger"));
    QCOMPARE(Text("txtMacrosLabel"), QString("?.macro"));
    QCOMPARE(Find<QLabel>("MListName")->text(), QString("Main"));
  }

  void triggerWrittenInTheEditorFiresOnTheNextMatchingText() {
    Click("btnTRGNew");
    Type("txtTRGLabel", "hunger.trigger");
    Type("TxtTrgFlags", "");
    Type("txtTRGBody", "pattern1=YOU ARE HUNGRY\naction=#ECHO 2 eat");
    Click("btnTRGSave");
    // The line breaks of the box become "\r\n", the last line gets one too, and empty flags write
    // no line at all.
    QCOMPARE(FileText("triggers/hunger.trigger"), std::string("pattern1=YOU ARE HUNGRY\r\naction=#ECHO 2 eat\r\n"));
    QCOMPARE(Find<QListWidget>("TList")->count(), 1);  // listed at once
    // Upper-casing is why "You are hungry" meets the pattern in capitals and why "eat" comes out
    // as "EAT".
    client().RunCommandLines("#INJECT You are hungry");  // statement lines are upper-cased
    QCOMPARE(client().window(kCustomWindow1).Text(), std::u32string(U"EAT\r\n"));

    Click("brefresh2");
    auto* list = Find<QListWidget>("TList");
    QCOMPARE(list->count(), 1);
    // Starts a new trigger, so that the name and body checked below have to come from the file.
    Click("btnTRGNew");
    DoubleClick(list, 0);
    QCOMPARE(Text("txtTRGLabel"), QString("hunger.trigger"));
    QCOMPARE(Text("txtTRGBody"), QString("pattern1=YOU ARE HUNGRY\naction=#ECHO 2 eat"));

    // The first answer must leave the file and the boxes alone; only the second, Yes, removes
    // them.
    Answer(QMessageBox::No);
    Click("btnTRGDelete");
    QCOMPARE(asked_, QString("Deletion confirmation: Please confirm trigger deletion\nhunger.trigger in ") +
                         QString::fromStdString((home() / "triggers").string()));
    // Pressing Enter on the question must not delete anything.
    QVERIFY(defaultIsNo_);
    QVERIFY(std::filesystem::exists(home() / "triggers/hunger.trigger"));
    QCOMPARE(Text("txtTRGLabel"), QString("hunger.trigger"));
    Answer(QMessageBox::Yes);
    Click("btnTRGDelete");
    QVERIFY(!std::filesystem::exists(home() / "triggers/hunger.trigger"));
    QCOMPARE(list->count(), 0);
    // After a deletion the name box is back at what it showed when the window opened.
    QCOMPARE(Text("txtTRGLabel"), QString("?.trigger"));
  }

  void unsavedEditsAreAskedAboutAndTheListKeepsItsSelection() {
    Write("triggers/a.trigger", "pattern1=a\r\naction=a\r\n");
    Write("triggers/c.trigger", "pattern1=c\r\naction=c\r\n");
    Click("brefresh2");
    auto* list = Find<QListWidget>("TList");
    // Row 0 is "a.trigger" and row 1 is "c.trigger".
    DoubleClick(list, 0);
    Type("txtTRGBody", "pattern1=a\naction=edited");
    // Cancel drops the switch to the other trigger, not the edits.
    Answer(QMessageBox::Cancel);
    DoubleClick(list, 1);
    QCOMPARE(asked_, QString("Unsaved trigger: The trigger \"a.trigger\" has changes that are not saved.\nSave them?"));
    QCOMPARE(Text("txtTRGLabel"), QString("a.trigger"));
    QCOMPARE(Text("txtTRGBody"), QString("pattern1=a\naction=edited"));
    // Closing the window asks the same; Cancel keeps it open with the edits.
    Answer(QMessageBox::Cancel);
    // close() returns false when the window refuses to close.
    QVERIFY(!form().close());
    QVERIFY(form().isVisible());
    QCOMPARE(Text("txtTRGBody"), QString("pattern1=a\naction=edited"));

    // Saved under a new name, the file is listed at once and "c.trigger" stays selected.
    list->setCurrentRow(1);
    Type("txtTRGLabel", "b.trigger");
    Click("btnTRGSave");
    // "b.trigger" goes in between, so "c.trigger" moves from row 1 to row 2. The selection is
    // therefore checked by its text: a kept row number would now point at the new file.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentItem()->text(), QString("c.trigger"));
    // Saving goes to the name in the box, so the file the text was opened from keeps its old
    // content.
    QCOMPARE(FileText("triggers/a.trigger"), std::string("pattern1=a\r\naction=a\r\n"));
    QCOMPARE(FileText("triggers/b.trigger"), std::string("pattern1=a\r\naction=edited\r\n"));
  }

  void aCharacterTheFileCannotHoldIsRefusedByName() {
    // The site is Windows-1252: the file name is UTF-8 as this system's are, the text is not.
    Type("txtTRGLabel", QString::fromUtf8("\xD0\x96\xD0\xB0\xD0\xB6\xD0\xB4\xD0\xB0.trigger"));
    Type("TxtTrgFlags", "");
    Type("txtTRGBody", QString::fromUtf8("pattern1=\xD0\x96\naction=drink"));
    Answer(QMessageBox::Ok);
    Click("btnTRGSave");
    QCOMPARE(asked_, QString::fromUtf8("Trigger not saved: The character \"\xD0\x96\" (U+0416) cannot be written in "
                                       "Windows-1252, the encoding of this trigger file. Nothing was saved; the boxes "
                                       "keep their text."));
    // The refusal has to come before the file is created, or an empty one would be left here.
    QVERIFY(std::filesystem::is_empty(home() / "triggers"));
    // This letter exists in Windows-1252: its two UTF-8 bytes C3 A8 are written as the single byte
    // E8. The name, in UTF-8, keeps its Cyrillic letters.
    Type("txtTRGBody", QString::fromUtf8("pattern1=cr\xC3\xA8me\naction=drink"));
    Click("btnTRGSave");
    QCOMPARE(FileText("triggers/\xD0\x96\xD0\xB0\xD0\xB6\xD0\xB4\xD0\xB0.trigger"),
             std::string("pattern1=cr\xE8me\r\naction=drink\r\n"));
    QCOMPARE(Find<QListWidget>("TList")->item(0)->text(), QString::fromUtf8("\xD0\x96\xD0\xB0\xD0\xB6\xD0\xB4\xD0\xB0.trigger"));

    // A name an older program wrote in Windows-1252 bytes still shows, opens and saves as itself.
    Write("triggers/s\xFBr.trigger", "pattern1=a\r\naction=b\r\n");
    // The byte FB on its own is not valid UTF-8, so the name has to be read as Windows-1252 to be
    // shown.
    Click("brefresh2");
    auto* list = Find<QListWidget>("TList");
    QCOMPARE(list->item(0)->text(), QString::fromUtf8("s\xC3\xBBr.trigger"));
    DoubleClick(list, 0);
    QCOMPARE(Text("txtTRGLabel"), QString::fromUtf8("s\xC3\xBBr.trigger"));
    Type("txtTRGBody", "pattern1=a\naction=c");
    Click("btnTRGSave");
    QCOMPARE(FileText("triggers/s\xFBr.trigger"), std::string("pattern1=a\r\naction=c\r\n"));
    // Still two files: saving went back to the old bytes of the name and did not add a second file
    // under its UTF-8 spelling.
    QCOMPARE(list->count(), 2);
  }

  void globalOptionListsTheGlobalFolder() {
    Write("gtriggers/g.trigger", "pattern1=x\r\naction=y\r\n");
    Click("Option1_1");
    // Changing the option lists the other folder at once, without the refresh button.
    QCOMPARE(Find<QListWidget>("TList")->count(), 1);
    QCOMPARE(Find<QListWidget>("TList")->item(0)->text(), QString("g.trigger"));
    Click("Option1_0");
    QCOMPARE(Find<QListWidget>("TList")->count(), 0);
  }

  void macroPageSavesOpensAndShowsItsFolder() {
    Type("txtMacrosLabel", "walk.macro");
    Type("txtMacrosCommands", "north\n\nsouth");
    Click("BTNMacrosSave");
    // The empty line between the commands is kept, and a line end is added after the last one.
    QCOMPARE(FileText("macros/walk.macro"), std::string("north\r\n\r\nsouth\r\n"));
    Click("Command1");
    // This list has its own folder, so the macro just saved is not in it; the refresh button below
    // goes back to the main one.
    QCOMPARE(Find<QLabel>("MListName")->text(), QString("Override()"));
    QCOMPARE(Find<QListWidget>("Mlist")->count(), 0);
    Click("brefresh3");
    QCOMPARE(Find<QLabel>("MListName")->text(), QString("Main"));
    DoubleClick(Find<QListWidget>("Mlist"), 0);
    // The line end that saving added does not come back as an extra empty line.
    QCOMPARE(Text("txtMacrosCommands"), QString("north\n\nsouth"));

    // A name that would leave the folder is refused with a box saying why.
    Type("txtMacrosLabel", "../CONN.VOR");
    WhenModalOpens([this](QWidget* modal) {
      asked_ = qobject_cast<QMessageBox*>(modal)->text();
      qobject_cast<QMessageBox*>(modal)->accept();
    });
    Click("BTNMacrosSave");
    // From the macros folder this name would lead to CONN.VOR in the home folder; the message must
    // give the separator as the reason.
    QVERIFY(asked_.contains("path separator"));
    // Empty here means that no such file was made, as the test did not write one.
    QCOMPARE(FileText("CONN.VOR"), std::string());
  }
};

}  // namespace bw::testing

QTEST_MAIN(bw::testing::EditorPagesTest)
#include "editor_pages_test.moc"
