/*
 * Shows a Markdown guide with a contents list and a search line. SetGuide loads the text and has
 * ListHeadings rebuild both the list and the slug map from the document's blocks. Contents clicks
 * and links to headings end in ShowBlockAt, which works on positions in that document, so the
 * positions hold only until the next SetGuide. Find works from the text's cursor, which
 * ShowBlockAt also moves, so a search goes on from the heading last visited.
 */
#include "shell/qt/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/ports.h"

namespace bw {
namespace {

// The anchor a heading gets in the usual Markdown renderers: lower case, blanks as "-",
// punctuation dropped.
QString Slug(const QString& heading) {
  // "What's New?" becomes "whats-new": the apostrophe and question mark match neither branch and
  // are dropped.
  QString slug;
  for (const QChar c : heading.toLower()) {
    if (c.isLetterOrNumber() || c == '-' || c == '_') slug.append(c);
    else if (c == ' ') slug.append('-');
  }
  return slug;
}

}  // namespace

HelpWindow::HelpWindow(LinkOpener& opener, QWidget* parent) : QWidget(parent, Qt::Window), opener_(opener) {
  setObjectName("HelpWindow");
  setWindowTitle("Brackwater Help");
  resize(900, 650);

  find_ = new QLineEdit(this);
  find_->setObjectName("HelpFind");
  find_->setPlaceholderText("Find in the help");
  find_->setAccessibleName("Find in the help");
  find_->setClearButtonEnabled(true);
  auto* next = new QPushButton("&Next", this);
  next->setObjectName("HelpFindNext");
  auto* previous = new QPushButton("&Previous", this);
  previous->setObjectName("HelpFindPrevious");
  findResult_ = new QLabel(this);
  findResult_->setObjectName("HelpFindResult");
  connect(find_, &QLineEdit::returnPressed, this, [this] { Find(find_->text()); });
  connect(next, &QPushButton::clicked, this, [this] { Find(find_->text()); });
  connect(previous, &QPushButton::clicked, this, [this] { Find(find_->text(), true); });
  auto* findShortcut = new QShortcut(QKeySequence::Find, this);
  connect(findShortcut, &QShortcut::activated, this, [this] {
    find_->setFocus();
    find_->selectAll();
  });
  auto* closeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);

  contents_ = new QListWidget(this);
  contents_->setObjectName("HelpContents");
  contents_->setAccessibleName("Contents");
  // Both signals are needed: itemActivated covers Enter on the list, itemClicked a single click.
  // Where one action raises both, the second call just goes to the same position again.
  connect(contents_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { ShowBlockAt(item->data(Qt::UserRole).toInt()); });
  connect(contents_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowBlockAt(item->data(Qt::UserRole).toInt()); });

  text_ = new QTextBrowser(this);
  text_->setObjectName("HelpText");
  text_->setAccessibleName("Help text");
  // The browser must not follow links itself, or it would try to load them as its own page;
  // anchorClicked is still raised and OnLink decides.
  text_->setOpenLinks(false);
  connect(text_, &QTextBrowser::anchorClicked, this, &HelpWindow::OnLink);

  auto* findRow = new QHBoxLayout;
  findRow->addWidget(find_, 1);
  findRow->addWidget(previous);
  findRow->addWidget(next);
  findRow->addWidget(findResult_);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(contents_);
  splitter->addWidget(text_);
  // Extra width goes to the text when the window grows; the contents list keeps its own.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 660});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(findRow);
  layout->addWidget(splitter, 1);

  // Comes last because it fills both text_ and contents_.
  SetGuide(GuideText());
}

QString HelpWindow::GuideText() {
  QFile guide(":/brackwater/help/guide.md");
  // A missing resource still gives a valid page with one heading, so the window opens either way.
  if (!guide.open(QIODevice::ReadOnly)) return "# Brackwater Help\n\nThe user's guide is missing from this build.\n";
  return QString::fromUtf8(guide.readAll());
}

void HelpWindow::SetGuide(const QString& markdown) {
  // The guide's comments speak to its editors and its tests, not to players.
  static const QRegularExpression comment("<!--.*?-->\\n?", QRegularExpression::DotMatchesEverythingOption);
  // The match is the shortest one and may span lines, so text between two comments survives. One
  // line feed after a comment goes with it, and the removal works on a copy because remove()
  // changes the string in place.
  text_->setMarkdown(QString(markdown).remove(comment));
  ListHeadings();
}

void HelpWindow::ListHeadings() {
  contents_->clear();
  headings_.clear();
  for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level <= 0) continue;
    const QString title = block.text().trimmed();
    // emplace keeps the first entry, so when two headings give the same slug a link goes to the
    // earlier one; the contents list still shows both, each with its own position.
    headings_.emplace(Slug(title), block.position());
    // Two blanks for each level below the first: a level 3 heading is indented by four.
    auto* item = new QListWidgetItem(QString(2 * (level - 1), ' ') + title, contents_);
    item->setData(Qt::UserRole, block.position());
  }
}

// The block at `position` at the top of the text, the cursor at its start.
void HelpWindow::ShowBlockAt(int position) {
  QTextCursor cursor(text_->document());
  cursor.setPosition(position);
  // Setting the cursor scrolls only as far as needed to make it visible, so the scroll bar is set
  // afterwards to bring the block to the top.
  text_->setTextCursor(cursor);
  const QTextBlock block = text_->document()->findBlock(position);
  const QRectF box = text_->document()->documentLayout()->blockBoundingRect(block);
  text_->verticalScrollBar()->setValue(static_cast<int>(box.top()));
}

bool HelpWindow::Find(const QString& text, bool backwards) {
  if (text.isEmpty()) {
    findResult_->clear();
    return false;
  }
  const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  // The search starts at the cursor and selects what it finds, so repeating the call moves on to
  // the next match.
  bool found = text_->find(text, flags);
  if (!found) {
    // Round again from the other end.
    QTextCursor cursor(text_->document());
    // Going forwards the second try starts at the top, going backwards at the end. When that fails
    // too, the cursor stays there.
    cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    text_->setTextCursor(cursor);
    found = text_->find(text, flags);
  }
  findResult_->setText(found ? QString() : QString("\"%1\" is not in the help").arg(text));
  return found;
}

bool HelpWindow::GoToHeading(const QString& slug) {
  const auto it = headings_.find(slug);
  if (it == headings_.end()) return false;
  ShowBlockAt(it->second);
  return true;
}

void HelpWindow::OnLink(const QUrl& url) {
  if (url.scheme() == "http" || url.scheme() == "https") {
    opener_.OpenLink(url.toString().toStdString());
    return;
  }
  // A link such as "#whats-new" has no scheme, only a fragment, which must equal a slug exactly.
  // Links of any other kind do nothing.
  if (url.scheme().isEmpty() && url.hasFragment()) GoToHeading(url.fragment());
}

}  // namespace bw
