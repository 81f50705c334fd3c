#pragma once

#include <QFont>
#include <QListWidget>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bw {

// What the editors' boxes show of a file's bytes: the single-byte charset, lines broken at
// CR LF. What the user types comes back the same way.
QString EditorText(const std::string& bytes);
std::string EditorBytes(const QString& text);
// The trigger and macro editors hold UTF-8 text (each file keeps its own encoding on disk).
QString Utf8BoxText(const std::string& utf8);
std::string BoxUtf8(const QString& text);
// A file name of this system: UTF-8, or read as Windows-1252 when its bytes are not UTF-8
// (a name written by an older program), so that it still shows and opens.
QString FileNameText(const std::string& name);

// The tools tabs' boxes and lists: Courier New 8.25 point or the nearest fixed-pitch font.
QFont ToolsFont(const QStringList& families = {"Courier New", "Liberation Mono", "DejaVu Sans Mono"});

// Building blocks of the editor pages. Positions are in twips in the page's tab set's
// coordinates, which include the row of tabs above the page.
void PlaceOnPage(QWidget* widget, int left, int top, int width, int height);
QLabel* AddLabel(const char* text, int left, int top, int width, int height, QWidget* parent);
QPlainTextEdit* AddTextBox(const char* name, const char* accessibleName, const QFont& font, QWidget* parent);
QPushButton* AddButton(const char* caption, const char* name, int left, int top, int width, QWidget* parent);
// The design's button sizes are fixed: a caption wider than its button gets a smaller font.
// Run once the button has its inherited font, when its page is first shown.
void FitCaption(QPushButton* button);
// Shows the editor's file name or UTF-8 text unless the box already shows it; the box's own
// change signal stays quiet, so a name the page cannot show exactly is never written back.
void SetIfChanged(QLineEdit* box, const std::string& name);
void SetIfChanged(QPlainTextEdit* box, const std::string& utf8);

// A file list whose double click (or Enter) opens the selected entry; with none selected the
// open still runs and only empties the boxes.
class EditorList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void(int selected)> onOpen;

  int SelectedRow() const;
  // The file names of a folder; the entry selected stays selected while it is listed.
  void ShowNames(const std::vector<std::string>& names);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace bw
