// Long jobs (analysis, word-group capture, cross-file search, batch lookup):
// the work runs on a worker thread while the window keeps painting, its
// progress shows on the status bar's progress bar, it can be stopped, and its
// result is handed to the GUI thread. One job at a time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class QProgressBar;
class QThread;

namespace lumora::app {

// What the work sees of its job.
class TJobContext {
 public:
  // 0..100; may be called as often as the work likes.
  void Progress(int rate) { rate_.store(rate, std::memory_order_relaxed); }
  bool StopRequested() const { return stop_.load(); }
  // A text for the status bar (UTF-8). The window shows the texts in the
  // order given, all of them before the result is handed over.
  void Status(std::string text) {
    const std::lock_guard<std::mutex> lock(statusMutex_);
    status_.push_back(std::move(text));
  }
  // The same, for engines that poll a flag of their own.
  const std::atomic<bool>* StopFlag() const { return &stop_; }

 private:
  friend class TLongJob;
  std::vector<std::string> TakeStatus() {
    const std::lock_guard<std::mutex> lock(statusMutex_);
    return std::exchange(status_, {});
  }

  std::atomic<int> rate_{0};
  std::atomic<bool> stop_{false};
  std::mutex statusMutex_;
  std::vector<std::string> status_;
};

class TLongJob : public QObject {
  Q_OBJECT
 public:
  // bar: shown while a job runs, hidden afterwards (may be null).
  explicit TLongJob(QProgressBar* bar, QObject* parent = nullptr);
  // Stops a running job and waits for it; its result is dropped.
  ~TLongJob() override;

  bool Running() const { return running_; }

  // Runs work(context) on a worker thread and then done(result, stopped) on
  // the GUI thread. False, and nothing runs, while another job runs.
  template <class Work, class Done>
  bool Start(Work work, Done done) {
    using R = std::invoke_result_t<Work&, TJobContext&>;
    return StartErased([work = std::move(work), done = std::move(done)](TJobContext& c) mutable {
      auto result = std::make_shared<R>(work(c));
      return std::function<void(bool)>([done, result](bool stopped) mutable { done(std::move(*result), stopped); });
    });
  }

  // Asks the running job to stop; it ends at its next check.
  void Stop();

 signals:
  void RunningChanged(bool running);
  // The work threw: its message (the job has ended, done is not called).
  void Failed(const QString& message);
  // A status text the work gave (TJobContext::Status).
  void StatusText(const QString& text);

 private:
  using TErasedWork = std::function<std::function<void(bool)>(TJobContext&)>;
  bool StartErased(TErasedWork work);
  void Finish(const std::function<void(bool)>& handOver, const QString& error);
  void ShowProgress();
  void ShowStatus();

  QPointer<QProgressBar> bar_;
  QTimer poll_;
  QThread* thread_ = nullptr;
  std::unique_ptr<TJobContext> context_;
  bool running_ = false;
};

}  // namespace lumora::app
