// The main window's features for the player beyond its design: the Preferences and Help
// buttons, font size, links, and the input line's keys, paste and hints. Kept apart from the
// window's layout and its ports so that each file reads as one thing.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

#include "shell/qt/guarded.h"
#include "shell/qt/help_window.h"
#include "shell/qt/main_form.h"
#include "shell/qt/preferences_dialog.h"
#include "shell/qt/rich_text_view.h"

namespace bw {

void MainForm::AddSystemTabButtons(QWidget* page, QWidget* rowMate) {
  auto* preferences = new QPushButton("&Preferences", page);
  preferences->setObjectName("CMD_Preferences");
  preferences->setToolTip("Preferences (Ctrl+,)");
  connect(preferences, &QPushButton::clicked, this, &MainForm::OpenPreferences);
  auto* help = new QPushButton("Help", page);
  help->setObjectName("CMD_Help");
  help->setToolTip("The user's guide (F1)");
  connect(help, &QPushButton::clicked, this, &MainForm::OpenHelp);
  // They stand at the end of the switches' row and move with it.
  const auto follow = [this, preferences, help, rowMate] {
    const QRect mate = rowMate->geometry();
    preferences->setGeometry(mate.right() + 1 + Px(15), mate.y(), Px(1335), mate.height());
    help->setGeometry(preferences->geometry().right() + 1, mate.y(), Px(1000), mate.height());
  };
  follow();
  systemRowMate_ = rowMate;
  followSystemRow_ = follow;
  rowMate->installEventFilter(this);
}

void MainForm::ConnectOutputViews() {
  for (auto* view : findChildren<RichTextView*>()) {
    view->SetLinkOpener(linkOpener_);
    view->SetTypingTarget(input_);
    connect(view, &RichTextView::zoomRequested, this, [this](int steps) { SetOutputFontPoints(outputPoints_ + steps); });
  }
}

void MainForm::SetLinkOpener(LinkOpener* opener) {
  linkOpener_ = opener != nullptr ? opener : &desktopLinks_;
  for (auto* view : findChildren<RichTextView*>()) view->SetLinkOpener(linkOpener_);
  delete help_;  // made again, with this opener, when next asked for
  help_ = nullptr;
}

void MainForm::SetOutputFontPoints(double points) {
  outputPoints_ = std::clamp(points, Preferences::kMinFontPoints, Preferences::kMaxFontPoints);
  for (auto* view : findChildren<RichTextView*>()) view->SetFontPoints(outputPoints_);
}

void MainForm::AddShortcuts() {
  const auto add = [this](const QKeySequence& keys, auto action) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  add(QKeySequence::ZoomIn, [this] { SetOutputFontPoints(outputPoints_ + 1); });
  add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { SetOutputFontPoints(outputPoints_ + 1); });
  add(QKeySequence::ZoomOut, [this] { SetOutputFontPoints(outputPoints_ - 1); });
  add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { SetOutputFontPoints(client_->preferences().fontPoints); });
  add(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { OpenPreferences(); });
  add(QKeySequence::HelpContents, [this] { OpenHelp(); });
}

void MainForm::SetInputHints() {
  site_->setPlaceholderText("Host name");
  site_->setToolTip("The game's host name or IP address");
  pport_->setPlaceholderText("Port");
  pport_->setToolTip("The game's port, 1 to 65535 (telnet's is 23)");
  sport_->setPlaceholderText("Alt. port");
  sport_->setToolTip("An alternate port of the game, kept with the site");
  input_->setToolTip("Commands for the game; Page Up and Page Down scroll the main window");
  // Typing again means reading the newest text again.
  connect(input_, &QLineEdit::textEdited, mainView_, &RichTextView::FollowNewest);
  connect(input_, &QLineEdit::returnPressed, mainView_, &RichTextView::FollowNewest);
  // The context menu's Paste sends several lines as a paste by key does.
  input_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(input_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = input_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* paste = menu->findChild<QAction*>("edit-paste")) {
      paste->disconnect();
      connect(paste, &QAction::triggered, this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        if (!PasteIntoInput(text)) input_->paste();
      });
    }
    menu->popup(input_->mapToGlobal(at));
  });
}

// Keys of the input line beyond typing: Page Up and Page Down scroll the main window, and a
// paste of several lines sends them.
bool MainForm::OnInputKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
    mainView_->verticalScrollBar()->triggerAction(key->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                                : QAbstractSlider::SliderPageStepAdd);
    return true;
  }
  if (key->matches(QKeySequence::Paste)) return PasteIntoInput(QGuiApplication::clipboard()->text());
  return false;
}

// Text of several lines put into the input line runs line by line, as the bulk dialog runs
// its text; more than ten lines are sent only when the player says so. Text of one line is
// left to the box (false).
bool MainForm::PasteIntoInput(const QString& pasted) {
  static const QRegularExpression lineEnd("\r\n|\n\r|\n|\r");
  if (!pasted.contains('\n') && !pasted.contains('\r')) return false;
  QString whole = input_->text();
  const int from = input_->hasSelectedText() ? input_->selectionStart() : input_->cursorPosition();
  const int length = input_->hasSelectedText() ? static_cast<int>(input_->selectedText().size()) : 0;
  whole.replace(from, length, pasted);
  QStringList lines = whole.split(lineEnd);
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the paste's own last line end
  if (lines.size() > 10 &&
      !AskYesNo("Brackwater", "Send these " + std::to_string(lines.size()) + " lines to the game, one after the other?")) {
    return true;  // nothing pasted, nothing sent
  }
  std::string text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += TypedBytes(lines[i]);
  }
  input_->clear();
  mainView_->FollowNewest();
  Guarded("Text1", [this, &text] { client_->OnBulkSend(text); });
  return true;
}

void MainForm::OpenPreferences() {
  Guarded("CMD_Preferences", [this] {
    PreferencesDialog dialog(client_->preferences(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const auto chosen = dialog.Chosen();
    if (!chosen) return;
    if (!client_->SavePreferences(*chosen)) {
      ShowNotice("Brackwater", "The preferences could not be written to " +
                                   PreferencesFile::PathIn(client_->programDir()).string() +
                                   "; they are in force until the program ends.");
    }
    SetOutputFontPoints(chosen->fontPoints);
  });
  FocusInputLine();
}

void MainForm::OpenHelp() {
  // A window of its own that still belongs to the main window: it hides and comes back with it.
  if (help_ == nullptr) help_ = new HelpWindow(*linkOpener_, this);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

}  // namespace bw
