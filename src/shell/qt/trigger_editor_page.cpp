/*
 * Builds a page laid out in twips over the client's trigger editor and carries state both ways.
 * Typing is copied into the editor's label, flags and body as it happens. A radio button, a list
 * entry or a push button goes through Run, which performs the action under RunGuarded and then has
 * ShowEditor copy the editor's state back to the widgets. The page holds the client and its editor
 * by reference, so both must outlive it.
 */
#include "shell/qt/trigger_editor_page.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/client.h"
#include "shell/qt/editor_widgets.h"
#include "shell/qt/guarded.h"
#include "shell/qt/twips.h"

namespace bw {

template <typename F>
void TriggerEditorPage::Run(const char* where, F&& action) {
  RunGuarded(where, [this](const std::string& m) { client_.DebugTrace(m); }, std::forward<F>(action));
  ShowEditor();
}

TriggerEditorPage::TriggerEditorPage(Client& client, QWidget* parent)
    : QWidget(parent), client_(client), editor_(client.triggerEditor()) {
  setObjectName("TriggersPage");
  const QFont tools = ToolsFont();

  // Each caption goes before its box, so the box lies above the caption where they overlap.
  AddLabel("Label", 120, 480, 1095, 375, this);
  label_ = new QLineEdit(this);
  label_->setObjectName("txtTRGLabel");
  label_->setAccessibleName("Trigger file name");
  label_->setFont(tools);
  PlaceOnPage(label_, 600, 360, 5655, 375);
  AddLabel("Flags", 120, 720, 1095, 375, this);
  flags_ = AddTextBox("TxtTrgFlags", "Trigger flags", tools, this);
  PlaceOnPage(flags_, 120, 960, 6135, 1215);
  AddLabel("Body", 120, 2280, 1095, 255, this);
  body_ = AddTextBox("txtTRGBody", "Trigger body", ToolsFont({"Lucida Console", "DejaVu Sans Mono", "Liberation Mono"}), this);
  PlaceOnPage(body_, 120, 2520, 9135, 3615);
  // textEdited reports only the user's typing, while the textChanged of the two larger boxes also
  // fires when ShowEditor fills them, which writes the shown text back into the editor.
  connect(label_, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.label = BoxUtf8(t); });
  connect(flags_, &QPlainTextEdit::textChanged, this, [this] { editor_.flags = BoxUtf8(flags_->toPlainText()); });
  connect(body_, &QPlainTextEdit::textChanged, this, [this] { editor_.body = BoxUtf8(body_->toPlainText()); });

  auto* type = new QGroupBox("Type", this);
  type->setObjectName("Frame1");
  PlaceOnPage(type, 6360, 360, 2895, 615);
  const char* captions[2] = {"Normal", "Global"};
  const char* names[2] = {"Option1_0", "Option1_1"};
  for (int i = 0; i < 2; ++i) {
    options_[i] = new QRadioButton(captions[i], type);
    options_[i]->setObjectName(names[i]);
    // The group box is the parent, so these offsets count from its corner, and sharing that parent
    // makes the two buttons exclude each other.
    PlaceInTwips(options_[i], i == 0 ? 240 : 1200, 240, 1455, 255);
    connect(options_[i], &QRadioButton::clicked, this, [this, i] {
      // Cancelled over unsaved edits, the option goes back to the folder still chosen.
      Run("Option1", [this, i] { editor_.ChooseFolder(i); });
    });
  }

  list_ = new EditorList(this);
  list_->setObjectName("TList");
  list_->setAccessibleName("Trigger files");
  list_->setFont(tools);
  PlaceOnPage(list_, 6360, 960, 2895, 900);
  list_->onOpen = [this](int selected) { Run("TList", [this, selected] { editor_.Open(selected); }); };

  connect(AddButton("&Reload Triggers", "Reload", 6360, 2040, 1335, this), &QPushButton::clicked, this,
          [this] { Run("Reload", [this] { client_.ReloadTriggers(); }); });
  connect(AddButton("Refresh", "brefresh2", 8040, 2040, 1215, this), &QPushButton::clicked, this,
          [this] { Run("brefresh2", [this] { editor_.Refresh(); }); });
  connect(AddButton("New", "btnTRGNew", 840, 6240, 1215, this), &QPushButton::clicked, this,
          [this] { Run("btnTRGNew", [this] { editor_.New(); }); });
  connect(AddButton("Save", "btnTRGSave", 2160, 6240, 1215, this), &QPushButton::clicked, this,
          [this] { Run("btnTRGSave", [this] { editor_.Save(); }); });
  connect(AddButton("Delete", "btnTRGDelete", 3480, 6240, 1215, this), &QPushButton::clicked, this,
          [this] { Run("btnTRGDelete", [this] { editor_.Delete(); }); });
  // Comes last because ShowEditor uses the options, the list and all three boxes without null
  // checks.
  ShowEditor();
}

void TriggerEditorPage::showEvent(QShowEvent* event) {
  // A show event arrives each time the page appears; the flag limits the fitting to the first one.
  if (!captionsFitted_) {
    for (auto* button : findChildren<QPushButton*>()) FitCaption(button);
    captionsFitted_ = true;
  }
  QWidget::showEvent(event);
}

void TriggerEditorPage::ShowEditor() {
  // Any option other than 1 shows as Normal. setChecked does not emit clicked, so this refresh
  // cannot start another ChooseFolder.
  options_[editor_.option == 1 ? 1 : 0]->setChecked(true);
  list_->ShowNames(editor_.list());
  SetIfChanged(label_, editor_.label);
  SetIfChanged(flags_, editor_.flags);
  SetIfChanged(body_, editor_.body);
}

}  // namespace bw
