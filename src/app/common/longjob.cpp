#include "app/common/longjob.h"

#include <QProgressBar>
#include <QThread>
#include <exception>
#include <new>
#include <stdexcept>

#include "app/common/uilanguage.h"
#include "app/common/uitext.h"

namespace lumora::app {

TLongJob::TLongJob(QProgressBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
  // The bar follows the work's figure a few times a second rather than on
  // every step, so that a fast worker cannot flood the GUI thread.
  poll_.setInterval(50);
  connect(&poll_, &QTimer::timeout, this, &TLongJob::ShowProgress);
}

TLongJob::~TLongJob() {
  if (thread_) {
    context_->stop_.store(true);
    thread_->wait();
    delete thread_;
  }
}

bool TLongJob::StartErased(TErasedWork work) {
  if (running_) return false;
  running_ = true;
  context_ = std::make_unique<TJobContext>();
  TJobContext* context = context_.get();
  thread_ = QThread::create([this, context, work = std::move(work)]() mutable {
    std::function<void(bool)> handOver;
    QString error;
    try {
      handOver = work(*context);
    } catch (const std::bad_alloc&) {
      // What the work held is freed by now; the window and its document stay.
      error = ui::U("メモリが足りないため，処理を最後まで行えませんでした。");
    } catch (const std::length_error&) {
      error = ui::U("メモリが足りないため，処理を最後まで行えませんでした。");
    } catch (const std::exception& e) {
      error = QString::fromStdString(e.what());
    }
    // Back to the GUI thread with the result.
    QMetaObject::invokeMethod(this, [this, handOver, error] { Finish(handOver, error); }, Qt::QueuedConnection);
  });
  if (bar_) {
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->show();
  }
  poll_.start();
  emit RunningChanged(true);
  thread_->start();
  return true;
}

void TLongJob::Stop() {
  if (context_) context_->stop_.store(true);
}

void TLongJob::ShowProgress() {
  if (bar_ && context_) bar_->setValue(context_->rate_.load(std::memory_order_relaxed));
  ShowStatus();
}

void TLongJob::ShowStatus() {
  if (!context_) return;
  for (const std::string& text : context_->TakeStatus()) emit StatusText(ui::UiMessage(QString::fromStdString(text)));
}

void TLongJob::Finish(const std::function<void(bool)>& handOver, const QString& error) {
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  const bool stopped = context_->stop_.load();
  poll_.stop();
  ShowProgress();
  if (bar_) bar_->hide();
  running_ = false;
  if (!error.isEmpty()) emit Failed(error);
  else if (handOver) handOver(stopped);
  emit RunningChanged(false);
}

}  // namespace lumora::app
