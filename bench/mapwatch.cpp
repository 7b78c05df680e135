// mapwatch PROGRAM [ARGS...]: starts PROGRAM on $DISPLAY and prints the time from
// the start to the mapping of its first top-level window, its resident memory
// once shown (after the figure has stopped moving), the processor time it had
// used by then, in all its threads, which it reads as it ends it, and the
// processor time its threads alive at the mapping had used by the mapping.
#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The scheduler's count in nanoseconds, where the tick-based user and system
// times would round a start of some tens of milliseconds to tens of per cent.
double threadsCpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    struct CloseDir {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseDir> dir{opendir(tasks.c_str())};
    double ns = 0;
    while (const dirent* entry = dir ? readdir(dir.get()) : nullptr) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + '/' + entry->d_name + "/schedstat");
        double runNs = 0;
        if (stat >> runNs)
            ns += runNs;
    }
    return ns / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(20);
    Clock::time_point mapped{};
    double cpuAtMap = 0;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (mapped == Clock::time_point{} && Clock::now() < deadline) {
        poll(&watch, 1, 100);
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{
            xcb_poll_for_event(connection), &std::free}) {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            // Menus and tooltips are override-redirect; the window is not.
            if (!map->override_redirect) {
                mapped = Clock::now();
                cpuAtMap = threadsCpuMs(child);
                break;
            }
        }
    }
    int status = 0;
    if (mapped == Clock::time_point{}) {
        std::fprintf(stderr, "mapwatch: no window within 20 s\n");
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return 1;
    }

    long rss = residentKiB(child);
    for (int steady = 0, tries = 0; steady < 3 && tries < 40; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long now = residentKiB(child);
        steady = now == rss ? steady + 1 : 0;
        rss = now;
    }
    kill(child, SIGTERM);
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto ms = [](const timeval& t) {
        return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec);
    };
    std::printf("%.1f %ld %.1f %.1f\n", std::chrono::duration<double, std::milli>(mapped - start).count(),
                rss, ms(usage.ru_utime) + ms(usage.ru_stime), cpuAtMap);
    xcb_disconnect(connection);
    return 0;
}
