/*
 * Parses an address strictly and returns silently when it is refused.
 */
#include "shell/qt/qt_link_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace bw {

void QtLinkOpener::OpenLink(const std::string& url) {
  const QUrl link(QString::fromStdString(url), QUrl::StrictMode);
  // QUrl lower-cases the scheme, so "HTTPS" passes too.
  if (!link.isValid() || (link.scheme() != "http" && link.scheme() != "https")) return;
  QDesktopServices::openUrl(link);
}

}  // namespace bw
