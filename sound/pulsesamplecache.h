#pragma once

#include <QByteArray>

#include <atomic>
#include <string>
#include <vector>

struct pa_context;
struct pa_proplist;
struct pa_stream;
struct pa_threaded_mainloop;

// Short sounds kept in the desktop's sound server (PulseAudio, or
// PipeWire's PulseAudio service) and played from there: each play is one
// message to the server, no stream of its own. All the talk with the server
// runs on a thread of its own, so nothing here waits for it.
class PulseSampleCache {
public:
    struct Sample {
        std::string name;  // its name in the server's cache
        QByteArray pcm;    // in SoundFormat
    };
    // What the server and its mixer show for this program's sounds.
    struct Client {
        std::string applicationName;
        std::string applicationId;
        std::string iconName;
        std::string mediaRole;
    };

    explicit PulseSampleCache(Client client);
    ~PulseSampleCache();
    PulseSampleCache(const PulseSampleCache &) = delete;
    PulseSampleCache &operator=(const PulseSampleCache &) = delete;

    // Connects and uploads the samples in the background; returns at once.
    // No server means silence; a server lost after connecting is told in
    // one line on standard error.
    void start(std::vector<Sample> samples);
    // Plays sample i once every sample is in the cache; otherwise nothing.
    void play(std::size_t i);
    bool ready() const { return allCached.load(); }

private:
    static void connectNow(pa_threaded_mainloop *loop, void *self);
    static void contextChanged(pa_context *context, void *self);
    // One sample on its way into the cache.
    struct Upload {
        PulseSampleCache *cache;
        std::size_t index;
        std::size_t sent = 0;  // bytes
    };
    static void uploadChanged(pa_stream *stream, void *upload);
    static void uploadWritable(pa_stream *stream, std::size_t bytes, void *upload);
    void upload(std::size_t i);
    void lose(const char *why);

    Client client;
    std::vector<Sample> samples;
    std::vector<Upload> uploads;  // one per sample, made before the thread starts
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    pa_proplist *playProperties = nullptr;
    std::size_t uploaded = 0;
    std::atomic<bool> allCached{false};
    bool connected = false;
    bool started = false;     // the sound thread runs
    bool connectRan = false;  // connectNow has run on it
};
