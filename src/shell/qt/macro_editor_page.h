#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace bw {

class Client;
class EditorList;
class MacroEditor;

// The "Macros" page of the tools tabs: a view of the client's MacroEditor. Typing goes into
// the editor at once; each button runs there and the page shows the editor again.
class MacroEditorPage : public QWidget {
  Q_OBJECT

 public:
  explicit MacroEditorPage(Client& client, QWidget* parent = nullptr);

  // Shows the editor's folder name, list and boxes.
  void ShowEditor();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  template <typename F>
  void Run(const char* where, F&& action);

  bool captionsFitted_ = false;
  Client& client_;
  MacroEditor& editor_;
  QLabel* listName_ = nullptr;
  EditorList* list_ = nullptr;
  QLineEdit* label_ = nullptr;
  QPlainTextEdit* commands_ = nullptr;
};

}  // namespace bw
