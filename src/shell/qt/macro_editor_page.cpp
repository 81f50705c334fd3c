/*
 * Builds the macro page's controls and ties them to the client's MacroEditor, which holds the real
 * state. Typing is copied into the editor as it happens, so a button's action finds the current
 * text there without reading the boxes. Button clicks and list openings go through Run, which ends
 * by copying the editor back into the controls. The page keeps only references, so the client must
 * outlive it.
 */
#include "shell/qt/macro_editor_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/client.h"
#include "shell/qt/editor_widgets.h"
#include "shell/qt/guarded.h"

namespace bw {

template <typename F>
void MacroEditorPage::Run(const char* where, F&& action) {
  RunGuarded(where, [this](const std::string& m) { client_.DebugTrace(m); }, std::forward<F>(action));
  // Comes after the guarded call, so the page shows whatever the action left in the editor.
  ShowEditor();
}

MacroEditorPage::MacroEditorPage(Client& client, QWidget* parent)
    : QWidget(parent), client_(client), editor_(client.macroEditor()) {
  setObjectName("MacrosPage");
  const QFont tools = ToolsFont();

  // Each caption goes before its box, so the box lies above the caption where they overlap.
  AddLabel("Label", 120, 720, 1095, 375, this);
  label_ = new QLineEdit(this);
  label_->setObjectName("txtMacrosLabel");
  label_->setAccessibleName("Macro file name");
  label_->setFont(tools);
  PlaceOnPage(label_, 720, 600, 6495, 375);
  // This caption spans 1080 to 1455 from the top and its box starts at 1320, so they share 135
  // twips.
  AddLabel("Commands", 120, 1080, 1095, 375, this);
  commands_ = AddTextBox("txtMacrosCommands", "Macro commands", tools, this);
  PlaceOnPage(commands_, 240, 1320, 6975, 4815);
  connect(label_, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.label = BoxUtf8(t); });
  // Unlike textEdited above, textChanged also fires when code changes the text, not just on
  // typing.
  connect(commands_, &QPlainTextEdit::textChanged, this,
          [this] { editor_.commands = BoxUtf8(commands_->toPlainText()); });

  listName_ = AddLabel("Main", 7320, 360, 1815, 255, this);
  listName_->setObjectName("MListName");
  list_ = new EditorList(this);
  list_->setObjectName("Mlist");
  list_->setAccessibleName("Macro files");
  list_->setFont(tools);
  PlaceOnPage(list_, 7320, 600, 1935, 5520);
  // ShowEditor at the end of Run refills this list while its own callback is still running.
  list_->onOpen = [this](int selected) { Run("Mlist", [this, selected] { editor_.Open(selected); }); };

  connect(AddButton("New", "BTNMacrosNew", 720, 6240, 1215, this), &QPushButton::clicked, this,
          [this] { Run("BTNMacrosNew", [this] { editor_.New(); }); });
  connect(AddButton("Save", "BTNMacrosSave", 2040, 6240, 1215, this), &QPushButton::clicked, this,
          [this] { Run("BTNMacrosSave", [this] { editor_.Save(); }); });
  connect(AddButton("Delete", "BTNMacrosDelete", 3360, 6240, 1215, this), &QPushButton::clicked, this,
          [this] { Run("BTNMacrosDelete", [this] { editor_.Delete(); }); });
  connect(AddButton("Main", "brefresh3", 7440, 6240, 855, this), &QPushButton::clicked, this,
          [this] { Run("brefresh3", [this] { editor_.ListMain(); }); });
  connect(AddButton("OverDir", "Command1", 8400, 6240, 855, this), &QPushButton::clicked, this,
          [this] { Run("Command1", [this] { editor_.ListOverride(); }); });
  // Shows the editor as it stands now; MainForm calls ShowEditor again after the client's Start.
  ShowEditor();
}

void MacroEditorPage::showEvent(QShowEvent* event) {
  // Captions are fitted at the first showing only; a button added later would not be fitted.
  if (!captionsFitted_) {
    for (auto* button : findChildren<QPushButton*>()) FitCaption(button);
    captionsFitted_ = true;
  }
  QWidget::showEvent(event);
}

void MacroEditorPage::ShowEditor() {
  listName_->setText(FileNameText(editor_.listName()));
  list_->ShowNames(editor_.list());
  SetIfChanged(label_, editor_.label);
  SetIfChanged(commands_, editor_.commands);
}

}  // namespace bw
