#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace bw {

// The bulk dialog "Bulk": a box of command lines sent in one go. It lives hidden between uses,
// so a cancelled text is there again next time. Escape and the frame's close box cancel.
class Bulk : public QDialog {
  Q_OBJECT

 public:
  explicit Bulk(QWidget* parent = nullptr);

  // True when the dialog was last closed with "&Send", false with "&Cancel".
  bool BulkResult = false;

  // The box's text as bytes, lines separated by CR LF; and setting it.
  std::string Text() const;
  // The text as typed, for a caller that encodes it itself (a UTF-8 site).
  QString TypedText() const;
  void SetText(const std::string& bytes);

  void accept() override;
  void reject() override;

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace bw
