/*
 * Collects ratios and fact sections in three process-wide lists and prints them as one text
 * report. Row ratios and sections can be added before main; addRatio and addSection return true
 * only so that a static initialiser can call them. A row ratio stores row names, which
 * printSummary looks up in the times it is given, while a paired ratio arrives already measured.
 * The report prints row ratios, paired ratios and then sections, keeping the order of registration
 * within each list.
 */
#include "bench/summary.h"

#include <iomanip>
#include <ostream>
#include <utility>
#include <vector>

namespace bench {

namespace {

struct Ratio {
  std::string label;
  std::string numerator;
  std::string denominator;
  std::string target;
};

struct PairedRatio {
  std::string label;
  Spread ratio;
  std::size_t rounds;
  std::string target;
};

struct Section {
  std::string title;
  std::function<void(std::ostream&)> print;
};

// Function-local statics: registration runs during static initialisation of other files.
std::vector<Ratio>& ratios() {
  static std::vector<Ratio> all;
  return all;
}
std::vector<PairedRatio>& pairedRatios() {
  static std::vector<PairedRatio> all;
  return all;
}
std::vector<Section>& sections() {
  static std::vector<Section> all;
  return all;
}

} // namespace

bool addRatio(std::string label, std::string numerator, std::string denominator, std::string target) {
  ratios().push_back({std::move(label), std::move(numerator), std::move(denominator), std::move(target)});
  return true;
}

void addPairedRatio(std::string label, Spread ratio, std::size_t rounds, std::string target) {
  pairedRatios().push_back({std::move(label), ratio, rounds, std::move(target)});
}

bool addSection(std::string title, std::function<void(std::ostream&)> print) {
  sections().push_back({std::move(title), std::move(print)});
  return true;
}

void printSummary(std::ostream& out, const RowTimes& times) {
  bool header = false;
  for (const Ratio& r : ratios()) {
    const auto n = times.find(r.numerator);
    const auto d = times.find(r.denominator);
    // A ratio is dropped silently when either row has no time, or when the divisor is zero or
    // negative.
    if (n == times.end() || d == times.end() || d->second <= 0) continue;
    // The heading waits for the first ratio that can be printed, so a run with none prints no
    // heading.
    if (!header) {
      out << "\nRatios (time of the first row over time of the second, medians where repeated)\n";
      header = true;
    }
    // Times of 3.0 and 2.0 print as 1.50. A width holds for one item only, so the number sets its
    // own.
    out << "  " << std::left << std::setw(58) << r.label << std::right << std::fixed << std::setprecision(2)
        << std::setw(7) << n->second / d->second;
    if (!r.target.empty()) out << "   target " << r.target;
    out << "\n";
  }
  if (!pairedRatios().empty()) {
    out << "\nPaired ratios (medians of per-round ratios, quartiles in brackets, rounds interleaved in one process)\n";
    for (const PairedRatio& r : pairedRatios()) {
      out << "  " << std::left << std::setw(58) << r.label << std::right << std::fixed << std::setprecision(2)
          << std::setw(7) << r.ratio.median << "  [" << r.ratio.lower << ", " << r.ratio.upper << "]  " << r.rounds
          << " rounds";
      if (!r.target.empty()) out << "   target " << r.target;
      out << "\n";
    }
  }
  for (const Section& s : sections()) {
    out << "\n" << s.title << "\n";
    s.print(out);
  }
  out.flush();
}

} // namespace bench
