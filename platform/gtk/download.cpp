/*
 * Saves each download the web context announces through a temporary file beside the chosen one.
 * Downloads makes a Transfer per download and shares its dialog and status callbacks with it.
 * WebKit's signals then drive the transfer: the destination is decided, progress is reported, and
 * the finish renames the file unless a failure came first. Handlers run inside dispatch, so
 * exceptions stay out of C code.
 */
#include "platform/gtk/download.h"

#include "platform/gtk/dispatcher.h"

#include <glib/gstdio.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/window.h>

#include <cerrno>
#include <cmath>
#include <vector>

namespace platform::gtk {

namespace {

constexpr const char* downloadEvent = "WebBrowser1_Download";

std::string displayBasename(const std::string& path) {
    g_autofree char* name = g_filename_display_basename(path.c_str());
    return name;
}

}  // namespace

SaveDialog fileChooserSaveDialog(Gtk::Widget& owner) {
    // Captures the widget by reference, so `owner` must outlive the returned function.
    return [&owner](const std::string& suggestedName) -> std::optional<std::string> {
        Gtk::FileChooserDialog dialog("Save File", Gtk::FILE_CHOOSER_ACTION_SAVE);
        if (auto* window = dynamic_cast<Gtk::Window*>(owner.get_toplevel()))
            dialog.set_transient_for(*window);
        dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
        dialog.add_button("_Save", Gtk::RESPONSE_ACCEPT);
        dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
        dialog.set_do_overwrite_confirmation(true);
        dialog.set_current_name(suggestedName);
        if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
        return dialog.get_filename();
    };
}

// One download, from the choice of its file to its end.
class Downloads::Transfer {
public:
    // GObjectPtr takes over a reference, so one is added here for it to drop.
    Transfer(WebKitDownload* download, const SaveDialog& askDestination, const Status& status)
        : download(WEBKIT_DOWNLOAD(g_object_ref(download))), askDestination(askDestination),
          status(status) {
        connect("decide-destination", G_CALLBACK(+[](WebKitDownload* download, const char* name,
                                                     Transfer* self) -> gboolean {
                    bool decided = false;
                    // `decided` stays false when decide throws, so an exception cancels the
                    // download just as a dismissed dialog does.
                    dispatch(downloadEvent, [&] { decided = self->decide(name ? name : ""); });
                    if (!decided) webkit_download_cancel(download);
                    return TRUE;
                }));
        connect("received-data", G_CALLBACK(+[](WebKitDownload*, guint64, Transfer* self) {
                    dispatch(downloadEvent, [&] { self->progress(); });
                }));
        connect("failed", G_CALLBACK(+[](WebKitDownload*, GError* error, Transfer* self) {
                    dispatch(downloadEvent, [&] { self->fail(error); });
                }));
        connect("finished", G_CALLBACK(+[](WebKitDownload*, Transfer* self) {
                    dispatch(downloadEvent, [&] { self->finish(); });
                }));
    }

    // A running transfer disconnects its handlers before cancelling; otherwise the cancel would
    // call back into an object being destroyed. After the finish there is nothing left to cancel
    // or remove.
    ~Transfer() {
        if (over) return;
        connections.clear();
        webkit_download_cancel(download.get());
        removeTemporary();
    }

    bool isOver() const { return over; }

private:
    void connect(const char* signal, GCallback callback) {
        connections.emplace_back(download.get(),
                                 g_signal_connect(download.get(), signal, callback, this));
    }

    // False when the download is not to go on.
    bool decide(const std::string& suggestedName) {
        auto chosen = askDestination(suggestedName.empty() ? "download" : suggestedName);
        if (!chosen || chosen->empty()) return false;
        // The same folder keeps the later rename within one file system. g_mkstemp fills in the
        // X's: "/home/a.pdf" may give "/home/a.pdf.K3Q9ZT.part".
        std::string name = *chosen + ".XXXXXX.part";
        const int fd = g_mkstemp(name.data());
        if (fd < 0) {
            status(std::string("Cannot write ") + displayBasename(*chosen) + ": " +
                   g_strerror(errno));
            return false;
        }
        // Only the name is needed; WebKit opens the file itself through the URI.
        g_close(fd, nullptr);
        destination = *chosen;
        temporary = name;
        g_autofree char* uri = g_filename_to_uri(temporary.c_str(), nullptr, nullptr);
        if (!uri) return false;
        // The temporary file is ours and exists already.
        webkit_download_set_allow_overwrite(download.get(), TRUE);
        webkit_download_set_destination(download.get(), uri);
        return true;
    }

    // Reports whole percents, and each only when it changes: 0.429 and 0.425 both floor to 42 and
    // give one message. Starting from -1 lets 0% through.
    void progress() {
        const double progress = webkit_download_get_estimated_progress(download.get());
        const int percent = static_cast<int>(std::floor(progress * 100));
        if (percent == lastPercent) return;
        lastPercent = percent;
        status("Downloading " + displayBasename(destination) + ": " + std::to_string(percent) +
               "%");
    }

    // Leaves `over` unset, because WebKit emits "finished" after "failed" as well; `failed` then
    // keeps finish from renaming a removed file or reporting "Done".
    void fail(const GError* error) {
        failed = true;
        removeTemporary();
        status(error && error->message ? error->message : "Download failed");
    }

    void finish() {
        over = true;
        if (failed) return;
        if (g_rename(temporary.c_str(), destination.c_str()) != 0) {
            // Kept before the cleanup, whose unlink may overwrite errno.
            const int cause = errno;
            removeTemporary();
            status(std::string("Cannot write ") + displayBasename(destination) + ": " +
                   g_strerror(cause));
            return;
        }
        // The name no longer belongs to this transfer, so no later cleanup may unlink it.
        temporary.clear();
        status("Done");
    }

    void removeTemporary() {
        if (!temporary.empty()) g_unlink(temporary.c_str());
        temporary.clear();
    }

    GObjectPtr<WebKitDownload> download;
    // Both references point into the owning Downloads, which declares these members before its
    // list of transfers and so destroys them after it.
    const SaveDialog& askDestination;
    const Status& status;
    std::string destination;
    std::string temporary;
    bool failed = false;
    bool over = false;
    int lastPercent = -1;
    std::vector<SignalConnection> connections;  // last, so disconnected first
};

// `started` is the last member, so it is disconnected first on destruction and no new download
// arrives while the transfers go.
Downloads::Downloads(WebKitWebContext* context, SaveDialog askDestination, Status status)
    : askDestination(std::move(askDestination)), status(std::move(status)),
      started(context, g_signal_connect(context, "download-started",
                                        G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download,
                                                       Downloads* self) {
                                            dispatch(downloadEvent, [&] { self->start(download); });
                                        }),
                                        this)) {}

// Defined here, where Transfer is complete, as unique_ptr needs to delete it. Transfers still
// running are cancelled.
Downloads::~Downloads() = default;

void Downloads::start(WebKitDownload* download) {
    // Ended transfers are dropped here rather than from their own signal handlers.
    transfers.remove_if([](const auto& transfer) { return transfer->isOver(); });
    transfers.push_back(std::make_unique<Transfer>(download, askDestination, status));
}

}  // namespace platform::gtk
