#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shell/qt/main_form.h"

namespace bw::testing {

// A shown main window over a fresh program directory.
class FormFixture {
 public:
  void Open() {
    home_ = std::make_unique<QTemporaryDir>();
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void Close() {
    form_.reset();
    home_.reset();
  }
  // Recreates the window, so start-up sees what the test wrote into the program directory.
  void Reopen() {
    ClientOptions options;
    options.programDir = home();
    form_.reset();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
  }

  std::filesystem::path home() const { return (home_->path() + "/home").toStdString(); }
  void Write(const std::filesystem::path& relative, const std::string& content) const {
    std::ofstream(home() / relative, std::ios::binary) << content;
  }
  MainForm& form() { return *form_; }
  Client& client() { return form_->client(); }

  template <typename T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }

 private:
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<MainForm> form_;
};

// Runs `answer` on the next modal box or dialog that opens (after `action` has opened it).
template <typename Answer>
void WhenModalOpens(Answer answer) {
  QTimer::singleShot(0, [answer] {
    for (int i = 0; i < 200; ++i) {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        answer(modal);
        return;
      }
      QTest::qWait(10);
    }
    qWarning("no modal window opened");
  });
}

}  // namespace bw::testing
