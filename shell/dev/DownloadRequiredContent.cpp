/*
 * Downloads the content behind one label in a routine begun at Start and writes the byte count to
 * a text once a frame.
 */
#include "shell/dev/DownloadRequiredContent.h"

#include <cstdint>

#include <fmt/format.h>

#include "platform/content/ContentDelivery.h"

void DownloadRequiredContent::Start() {
    StartCoroutine(DownloadRoutine());
}

Platform::Routine DownloadRequiredContent::DownloadRoutine() {
    resourceLocations = Platform::Content::Locations(required);
    Platform::ContentDownloadPtr download = Platform::ContentDelivery::Download(resourceLocations);
    const std::int64_t total = download->Status().TotalBytes;
    for (;;) {
        // Read before the text is written, so the pass that sees the end still shows the last
        // count.
        const bool done = download->IsDone();
        if (auto* label = progressLabel.Get())
            label->SetText(
                fmt::format("Downloading update {}B/{}B", download->Status().DownloadedBytes, total));
        if (done)
            co_return;
        co_await Platform::NextFrame{};
    }
}
