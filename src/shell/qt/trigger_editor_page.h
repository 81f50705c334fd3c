#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace bw {

class Client;
class EditorList;
class TriggerEditor;

// The "Triggers" page of the tools tabs: a view of the client's TriggerEditor. Typing goes
// into the editor at once; each button runs there and the page shows the editor again.
class TriggerEditorPage : public QWidget {
  Q_OBJECT

 public:
  explicit TriggerEditorPage(Client& client, QWidget* parent = nullptr);

  // Shows the editor's folder choice, list and boxes.
  void ShowEditor();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  template <typename F>
  void Run(const char* where, F&& action);

  bool captionsFitted_ = false;
  Client& client_;
  TriggerEditor& editor_;
  QRadioButton* options_[2] = {nullptr, nullptr};
  EditorList* list_ = nullptr;
  QLineEdit* label_ = nullptr;
  QPlainTextEdit* flags_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
};

}  // namespace bw
