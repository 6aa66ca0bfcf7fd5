// Enter in the address box with 10 000 distinct addresses already in its list: the real
// GTK combo box against a plain in-memory list, so that the cost of Form1's linear
// comparison shows apart from the control's own.
#include "app/form1.h"
#include "bench/bench_toolkit.h"
#include "bench/timing.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int rounds = 7;
constexpr int entries = 10'000;
// Few presses per sample: each new address grows the list, which should stay near 10 000.
constexpr int pressesPerSample = 40;

std::string address(int i) {
    return "http://host-" + std::to_string(i) + ".example/some/page.html";
}

enum class Case { Absent, Last, First };

// One window whose address list holds `entries` distinct addresses.
struct Subject {
    explicit Subject(bench::AddressBox kind) : toolkit(kind), form(toolkit) {
        // Shown, as the program's window is when the user types: the style applies then.
        toolkit.window().widget().show();
        bench::drainEvents();
        const auto start = bench::Clock::now();
        for (int i = 0; i < entries; ++i) toolkit.addressBox().addItem(address(i));
        bench::drainEvents();
        fillMs = bench::millisecondsSince(start);
    }

    bench::Toolkit toolkit;
    Form1 form;
    double fillMs = 0;
    int nextNew = entries;
};

// Microseconds per Enter, averaged over `pressesPerSample` presses.
double timeEnter(Subject& subject, Case which) {
    platform::ComboBox& box = subject.toolkit.addressBox();
    double total = 0;
    for (int i = 0; i < pressesPerSample; ++i) {
        box.setText(which == Case::Absent ? address(subject.nextNew++)
                    : which == Case::Last ? address(entries - 1)
                                          : address(0));
        int KeyAscii = 13;
        const auto start = bench::Clock::now();
        subject.toolkit.events().cboAddress_KeyPress(KeyAscii);
        total += bench::millisecondsSince(start);
    }
    bench::drainEvents();
    return 1000.0 * total / pressesPerSample;
}

}  // namespace

int main(int argc, char* argv[]) {
    bench::initGtk(argc, argv);
    const struct {
        const char* name;
        bench::AddressBox kind;
    } boxes[] = {{"GTK combo", bench::AddressBox::Gtk},
                 {"in memory", bench::AddressBox::InMemory}};
    std::vector<std::unique_ptr<Subject>> subjects;
    for (const auto& box : boxes) subjects.push_back(std::make_unique<Subject>(box.kind));

    std::printf("Enter in the address box with %d distinct entries in its list:\n"
                "microseconds per Enter, median of %d rounds of %d presses\n"
                "(GTK combo: the address box as built; in memory: a vector of strings)\n\n",
                entries, rounds, pressesPerSample);
    std::printf("%-26s %12s %12s %10s\n", "typed address", boxes[0].name, boxes[1].name,
                "combo/mem");
    const struct {
        const char* name;
        Case which;
    } cases[] = {{"new (full scan + append)", Case::Absent},
                 {"equal to the last entry", Case::Last},
                 {"equal to the first entry", Case::First}};
    for (const auto& c : cases) {
        std::vector<std::vector<double>> times(subjects.size());
        for (int round = 0; round < rounds; ++round) {
            // Rotate which side goes first.
            for (std::size_t k = 0; k < subjects.size(); ++k) {
                const std::size_t s = (k + static_cast<std::size_t>(round)) % subjects.size();
                times[s].push_back(timeEnter(*subjects[s], c.which));
            }
        }
        const double gtk = bench::median(times[0]), memory = bench::median(times[1]);
        std::printf("%-26s %12.2f %12.2f %10.2f\n", c.name, gtk, memory, gtk / memory);
        std::fflush(stdout);
    }
    std::printf("\nFilling the list with %d entries (addItem), ms: ", entries);
    for (std::size_t s = 0; s < subjects.size(); ++s)
        std::printf("%s %.0f%s", boxes[s].name, subjects[s]->fillMs, s + 1 < subjects.size() ? ", " : "\n");
    return 0;
}
