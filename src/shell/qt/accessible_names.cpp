/*
 * Prepares a finished widget tree for use by screen reader and keyboard. Naming goes from the
 * fixed table to the captions, while tab order is worked out separately from the widgets'
 * positions. Both walk whatever is below the root at the time of the call, so controls must exist,
 * and be in place for the tab order, beforehand.
 */
#include "shell/qt/accessible_names.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace bw {
namespace {

// The controls without a caption of their own, by control name.
constexpr std::pair<const char*, const char*> kNames[] = {
    {"CB_Connections", "Connection selector"},
    {"Site", "Host"},
    {"PPort", "Port"},
    {"SPort", "Alternate port"},
    {"t", "Main output"},
    {"HistT", "History output"},
    {"DBGWindow", "Debug output"},
    {"Mwindow0", "Custom output 1"},
    {"Mwindow1", "Custom output 2"},
    {"Mwindow2", "Custom output 3"},
    {"Mwindow3", "Custom output 4"},
    {"HistView", "History viewer"},
    {"Text1", "Input line"},
    {"Tseek", "Search text"},
    {"DList", "Log dates"},
    {"txtTRGLabel", "Trigger name"},
    {"TxtTrgFlags", "Trigger flags"},
    {"txtTRGBody", "Trigger body"},
    {"TList", "Trigger files"},
    {"txtMacrosLabel", "Macro name"},
    {"txtMacrosCommands", "Macro commands"},
    {"Mlist", "Macro files"},
    {"Frame3", "Status box"},
    {"InfoTabs", "Status tabs"},
    {"SSTab1", "Output tabs"},
    {"SSTab2", "Main output tabs"},
    {"ToolsTabs", "Tools tabs"},
    {"PlayGround", "Play area"},
};

QString WithoutShortcutMark(QString caption) {
  // "&&" is a literal ampersand; a single "&" marks the shortcut letter.
  caption.replace("&&", QString(QChar(0xE000)));
  // With the doubled marks parked as U+E000, only shortcut marks are left to remove: "Save &&
  // E&xit" ends as "Save & Exit".
  caption.remove('&');
  caption.replace(QChar(0xE000), "&");
  return caption.simplified();
}

}  // namespace

void NameControlsForScreenReaders(QWidget* root) {
  for (const auto& [control, name] : kNames) {
    // Table names replace any name already set, and a control that is not under `root` is skipped.
    // The caption loops below fill only empty names, so they cannot undo these.
    if (auto* widget = root->findChild<QWidget*>(control)) widget->setAccessibleName(name);
  }
  for (auto* button : root->findChildren<QAbstractButton*>()) {
    if (button->accessibleName().isEmpty() && !button->text().isEmpty()) {
      button->setAccessibleName(WithoutShortcutMark(button->text()));
    }
  }
  for (auto* group : root->findChildren<QGroupBox*>()) {
    if (group->accessibleName().isEmpty() && !group->title().isEmpty()) {
      group->setAccessibleName(WithoutShortcutMark(group->title()));
    }
  }
}

void OrderTabsByPosition(QWidget* root) {
  // Each container's own focusable controls, ordered by where they stand; a container that
  // holds controls takes its place in its parent's order by its own top left corner.
  std::vector<QWidget*> containers{root};
  // findChildren descends through all levels but leaves out `root` itself, which is why the list
  // starts with it.
  for (auto* child : root->findChildren<QWidget*>()) containers.push_back(child);
  for (QWidget* container : containers) {
    std::vector<QWidget*> focusable;
    for (QObject* object : container->children()) {
      auto* widget = qobject_cast<QWidget*>(object);
      // A child that is a window of its own has a separate focus chain, so it is not linked here;
      // its contents are still ordered when it comes up as a container.
      if (widget == nullptr || widget->isWindow()) continue;
      if ((widget->focusPolicy() & Qt::TabFocus) != 0) focusable.push_back(widget);
    }
    // Siblings share a parent, so their positions compare directly. Rows are matched exactly: a
    // control at y 10, x 300 comes before one at y 11, x 0.
    std::stable_sort(focusable.begin(), focusable.end(), [](const QWidget* a, const QWidget* b) {
      const QPoint pa = a->pos(), pb = b->pos();
      return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    // Links run front to back, each pair continuing from the one before; fewer than two controls
    // need none.
    for (std::size_t i = 1; i < focusable.size(); ++i) QWidget::setTabOrder(focusable[i - 1], focusable[i]);
  }
}

}  // namespace bw
