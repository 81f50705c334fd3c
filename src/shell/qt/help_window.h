#pragma once

#include <QString>
#include <QWidget>
#include <map>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace bw {

class LinkOpener;

// "Brackwater Help": the user's guide, built into the program, with its headings as a list of
// contents beside it and a find box above it. Web links open through the LinkOpener; links to
// the guide's own headings move to them.
class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow(LinkOpener& opener, QWidget* parent = nullptr);

  // The guide as Markdown: the one compiled into the program.
  static QString GuideText();
  // Shows `markdown` instead (a test's own guide).
  void SetGuide(const QString& markdown);

  // The next place of `text` after the cursor, from the top again at the end; false when the
  // guide does not hold it.
  bool Find(const QString& text, bool backwards = false);
  // The heading `slug` names, as a link to "#slug" does.
  bool GoToHeading(const QString& slug);

 private:
  void ListHeadings();
  void ShowBlockAt(int position);
  void OnLink(const QUrl& url);

  LinkOpener& opener_;
  QTextBrowser* text_ = nullptr;
  QListWidget* contents_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLabel* findResult_ = nullptr;
  std::map<QString, int> headings_;  // slug -> position of the heading
};

}  // namespace bw
