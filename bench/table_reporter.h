// A benchmark program's own table after its report. Every report goes to the
// reporter the benchmark flags choose (--benchmark_format, --benchmark_color),
// so a log asked for without colour gets none; the program keeps the runs it
// tabulates, and its table follows a console report only, so that a JSON or
// CSV report stays whole.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <vector>

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  TableReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}

  bool ReportContext(const Context& context) override {
    shown_->SetOutputStream(&GetOutputStream());
    shown_->SetErrorStream(&GetErrorStream());
    return shown_->ReportContext(context);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    Keep(runs);
    shown_->ReportRuns(runs);
  }

  void Finalize() override {
    shown_->Finalize();
    if (dynamic_cast<benchmark::ConsoleReporter*>(shown_.get()) != nullptr)
      PrintTable(GetOutputStream());
  }

 protected:
  virtual void Keep(const std::vector<Run>& runs) = 0;
  virtual void PrintTable(std::ostream& out) const = 0;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
};
