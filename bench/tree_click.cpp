// One click on a folder node of the real tree, over the real directory lister, in a
// real window, against `find` listing the same folder. Both run warm: the folder is
// listed once before the first measurement, so the file system's cache holds it.
#include "app/form1.h"
#include "bench/bench_toolkit.h"
#include "bench/timing.h"
#include "foldertree/pictures.h"
#include "platform/gtk/dir_lister.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int rounds = 7;
const std::vector<int> defaultSizes = {1'000, 10'000, 50'000};

// N subfolders, made in a shuffled order so that the listing is not already sorted.
std::string makeFolder(const std::filesystem::path& scratch, int count) {
    const std::filesystem::path folder = scratch / ("folders-" + std::to_string(count));
    std::filesystem::create_directory(folder);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(count));
    for (int i : order) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%06d", i % 2 ? "Folder" : "folder", i);
        std::filesystem::create_directory(folder / name);
    }
    return folder.string();
}

// `find DIR -mindepth 1 -maxdepth 1 -type d`, its output read to the end.
double timeFind(const std::string& folder) {
    int output[2];
    if (pipe(output) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const char* args[] = {"find", folder.c_str(), "-mindepth", "1", "-maxdepth", "1",
                          "-type", "d", nullptr};
    const auto start = bench::Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "find", &actions, nullptr, const_cast<char**>(args), environ) != 0)
        throw std::runtime_error("cannot start find");
    close(output[1]);
    char buffer[65536];
    while (read(output[0], buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double elapsed = bench::millisecondsSince(start);
    close(output[0]);
    posix_spawn_file_actions_destroy(&actions);
    return elapsed;
}

// The directory lister alone: what the click spends before it adds any node.
double timeLister(const std::string& folder) {
    platform::gtk::DirLister lister(std::make_shared<const platform::gtk::DriveTable>());
    const auto start = bench::Clock::now();
    lister.setPath(folder + "/");
    return bench::millisecondsSince(start);
}

struct Click {
    double handler;  // the event procedure alone
    double settled;  // and the main loop's follow-up work until it is idle
};

Click timeClick(platform::Events& events, const platform::Node& node) {
    const auto start = bench::Clock::now();
    events.TreeView1_NodeClick(node);
    const double handler = bench::millisecondsSince(start);
    bench::drainEvents();
    return {handler, bench::millisecondsSince(start)};
}

struct Sample {
    double find, lister;
    Click first, second;
};

// A click that added nothing would time nothing: the key must be taken by now.
void requireChild(platform::Tree& tree, const platform::Node& node, const std::string& key) {
    try {
        tree.addNode(node.Index(), platform::Relationship::Child, key, key,
                     pictures::closedFolder, pictures::openFolder);
    } catch (const platform::Error&) {
        return;
    }
    std::fprintf(stderr, "the click did not add %s\n", key.c_str());
    std::exit(1);
}

// A fresh window for each sample: a second round's click must find no key present.
Sample clickTwice(const std::string& folder) {
    bench::Toolkit toolkit(bench::AddressBox::InMemory);
    Form1 form(toolkit);
    platform::Tree& tree = toolkit.tree();
    tree.setLeft(0);
    tree.setTop(0);
    tree.setWidth(6000);
    tree.setHeight(6000);
    tree.setVisible(true);
    toolkit.window().widget().show();
    const platform::Node node = tree.addNode(folder, folder, pictures::closedFolder);
    bench::drainEvents();

    Sample sample{};
    sample.first = timeClick(toolkit.events(), node);
    sample.second = timeClick(toolkit.events(), node);
    requireChild(tree, node, folder + "/folder000000");
    return sample;
}

void report(int count, const std::vector<Sample>& samples) {
    std::vector<double> find, lister, first, firstSettled, second, secondSettled;
    for (const Sample& s : samples) {
        find.push_back(s.find);
        lister.push_back(s.lister);
        first.push_back(s.first.handler);
        firstSettled.push_back(s.first.settled);
        second.push_back(s.second.handler);
        secondSettled.push_back(s.second.settled);
    }
    const double findMs = bench::median(find), firstMs = bench::median(firstSettled);
    std::printf("%8d %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f %8.2f\n", count, findMs,
                bench::median(lister), bench::median(first), firstMs, bench::median(second),
                bench::median(secondSettled), firstMs / findMs,
                bench::median(secondSettled) / firstMs, 1000.0 * firstMs / count);
    std::fflush(stdout);
}

}  // namespace

// Arguments: the folder sizes to measure, when not the default ones.
int main(int argc, char* argv[]) {
    bench::initGtk(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = defaultSizes;
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("b-bench-tree-" + std::to_string(getpid()));
    std::filesystem::create_directory(scratch);

    std::printf("Click on a folder node with N subfolders, warm cache, medians of %d rounds (ms)\n"
                "lister = the directory lister alone; click = the event procedure;\n"
                "+loop = until the main loop is idle again; 2nd = a second click on the node\n\n",
                rounds);
    std::printf("%8s %9s %9s %9s %9s %9s %9s %7s %7s %8s\n", "N", "find", "lister", "click", "+loop",
                "2nd", "2nd+loop", "x find", "2nd/1st", "us/node");
    for (int count : sizes) {
        const std::string folder = makeFolder(scratch, count);
        timeFind(folder);
        clickTwice(folder);  // warms the cache and the code paths
        std::vector<Sample> samples;
        for (int round = 0; round < rounds; ++round) {
            // Alternate which side goes first.
            Sample sample{};
            if (round % 2) sample.find = timeFind(folder);
            sample.lister = timeLister(folder);
            const Sample clicks = clickTwice(folder);
            sample.first = clicks.first;
            sample.second = clicks.second;
            if (!(round % 2)) sample.find = timeFind(folder);
            samples.push_back(sample);
        }
        report(count, samples);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
