/*
 * Loads a set of samples into the sound server once, then plays them by name. start() runs a
 * PulseAudio loop on its own thread, where connectNow opens the context; once that is ready,
 * contextChanged begins one upload per sample, which uploadWritable feeds and uploadChanged
 * counts. When the count reaches the number of samples, allCached opens the way for play(), and
 * lose() closes it again. Calls from outside the sound thread take the loop's lock before they
 * touch the context.
 */
#include "pulsesamplecache.h"

#include "soundformat.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/scache.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The caller owns the list returned and frees it.
pa_proplist *properties(const PulseSampleCache::Client &client)
{
    pa_proplist *p = pa_proplist_new();
    pa_proplist_sets(p, PA_PROP_APPLICATION_NAME, client.applicationName.c_str());
    pa_proplist_sets(p, PA_PROP_APPLICATION_ID, client.applicationId.c_str());
    pa_proplist_sets(p, PA_PROP_APPLICATION_ICON_NAME, client.iconName.c_str());
    pa_proplist_sets(p, PA_PROP_MEDIA_ROLE, client.mediaRole.c_str());
    return p;
}

} // namespace

PulseSampleCache::PulseSampleCache(Client client) : client(std::move(client)) {}

PulseSampleCache::~PulseSampleCache()
{
    if (!loop)
        return;
    pa_threaded_mainloop_lock(loop);
    // The connecting call is queued on the sound thread: let it run, or
    // the loop would stop with it still queued.
    while (started && !connectRan)
        pa_threaded_mainloop_wait(loop);
    if (context) {
        // The callback goes first, since disconnecting changes the context's state and would
        // otherwise call contextChanged on an object being destroyed.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
    }
    allCached = false;
    pa_threaded_mainloop_unlock(loop);
    // Stopping waits for the sound thread to end, so the lock must be released before it. After it
    // no callback can run, and the rest is freed without locking.
    pa_threaded_mainloop_stop(loop);
    if (context)
        pa_context_unref(context);
    if (playProperties)
        pa_proplist_free(playProperties);
    pa_threaded_mainloop_free(loop);
}

void PulseSampleCache::start(std::vector<Sample> sounds)
{
    if (loop || sounds.empty())
        return;
    // Checked before anything is stored: one empty sample leaves the whole set unloaded and play()
    // silent.
    for (const Sample &sample : sounds)
        if (sample.pcm.isEmpty())
            return;
    samples = std::move(sounds);
    // The callbacks get pointers to these elements, so the vector must not grow once uploads
    // begin.
    for (std::size_t i = 0; i < samples.size(); ++i)
        uploads.push_back({this, i});
    loop = pa_threaded_mainloop_new();
    if (!loop)
        return;
    pa_threaded_mainloop_set_name(loop, "sound");
    if (pa_threaded_mainloop_start(loop) < 0)
        return;
    // Set only when the thread runs; the destructor would otherwise wait for a connectNow that
    // never comes.
    started = true;
    // Even reading the client's settings and finding the server happens on
    // the sound thread. The call queues an event on the running loop: under
    // its lock, or the loop may run and free it before the call is done.
    pa_threaded_mainloop_lock(loop);
    pa_threaded_mainloop_once_unlocked(loop, &PulseSampleCache::connectNow, this);
    pa_threaded_mainloop_unlock(loop);
}

void PulseSampleCache::connectNow(pa_threaded_mainloop *, void *self)
{
    auto *cache = static_cast<PulseSampleCache *>(self);
    // The loop calls this function without holding its lock.
    pa_threaded_mainloop_lock(cache->loop);
    pa_proplist *p = properties(cache->client);
    // A second list, kept until the destructor: the upload streams and every play use it, while p
    // serves only to make the context.
    cache->playProperties = properties(cache->client);
    cache->context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(cache->loop),
                                                  cache->client.applicationName.c_str(), p);
    pa_proplist_free(p);
    if (cache->context) {
        pa_context_set_state_callback(cache->context, &PulseSampleCache::contextChanged, cache);
        // A game never starts a sound server of its own.
        if (pa_context_connect(cache->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            cache->lose(nullptr);
    }
    // Set even when connecting failed, because the destructor waits for the call to have run, not
    // for a connection.
    cache->connectRan = true;
    pa_threaded_mainloop_signal(cache->loop, 0);
    pa_threaded_mainloop_unlock(cache->loop);
}

void PulseSampleCache::contextChanged(pa_context *context, void *self)
{
    auto *cache = static_cast<PulseSampleCache *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // Set before the uploads, so that a failure in one of them is reported by lose().
        cache->connected = true;
        for (std::size_t i = 0; i < cache->samples.size(); ++i)
            cache->upload(i);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        cache->lose(pa_strerror(pa_context_errno(context)));
        break;
    default:
        break;
    }
}

void PulseSampleCache::upload(std::size_t i)
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, SoundFormat::Rate, SoundFormat::Channels};
    // The stream's name becomes the sample's name in the server, the one play() asks for.
    pa_stream *stream = pa_stream_new_with_proplist(context, samples[i].name.c_str(), &format, nullptr, playProperties);
    if (!stream) {
        lose(pa_strerror(pa_context_errno(context)));
        return;
    }
    uploads[i].sent = 0;
    pa_stream_set_state_callback(stream, &PulseSampleCache::uploadChanged, &uploads[i]);
    pa_stream_set_write_callback(stream, &PulseSampleCache::uploadWritable, &uploads[i]);
    if (pa_stream_connect_upload(stream, std::size_t(samples[i].pcm.size())) < 0) {
        lose(pa_strerror(pa_context_errno(context)));
        pa_stream_unref(stream);
    }
}

void PulseSampleCache::uploadWritable(pa_stream *stream, std::size_t bytes, void *upload)
{
    auto *u = static_cast<Upload *>(upload);
    const QByteArray &pcm = u->cache->samples[u->index].pcm;
    // Never more than the server asks for or than is left: with 10000 bytes, 8000 sent and 4096
    // asked for, n is 2000.
    const std::size_t n = std::min(bytes, std::size_t(pcm.size()) - u->sent);
    if (n)
        pa_stream_write(stream, pcm.constData() + u->sent, n, nullptr, 0, PA_SEEK_RELATIVE);
    u->sent += n;
    if (u->sent == std::size_t(pcm.size())) {
        // No more data is wanted, so the callback is removed before the upload is closed.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_finish_upload(stream);
    }
}

void PulseSampleCache::uploadChanged(pa_stream *stream, void *upload)
{
    PulseSampleCache *cache = static_cast<Upload *>(upload)->cache;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_TERMINATED:
        // A finished upload ends its stream: the sample is in the cache.
        pa_stream_unref(stream);
        // With two samples the first to finish makes the count 1 and the second makes it 2, which
        // turns playing on.
        if (++cache->uploaded == cache->samples.size())
            cache->allCached = true;
        break;
    case PA_STREAM_FAILED:
        pa_stream_unref(stream);
        cache->lose(pa_strerror(pa_context_errno(cache->context)));
        break;
    default:
        break;
    }
}

void PulseSampleCache::play(std::size_t i)
{
    // Checked without the lock first, so a call made while sound is off returns without waiting
    // for the sound thread.
    if (!allCached.load() || i >= samples.size())
        return;
    pa_threaded_mainloop_lock(loop);
    // Checked again, as the connection may have been lost while this thread waited for the lock.
    if (allCached.load()) {
        // The server's own volume for the stream, so the mixer's setting for
        // it holds.
        pa_operation *o = pa_context_play_sample_with_proplist(context, samples[i].name.c_str(), nullptr,
                                                               PA_VOLUME_INVALID, playProperties, nullptr, nullptr);
        // Dropping the reference does not cancel the request; its outcome is not followed.
        if (o)
            pa_operation_unref(o);
    }
    pa_threaded_mainloop_unlock(loop);
}

// Called on the sound thread. A null reason turns sound off without a message.
void PulseSampleCache::lose(const char *why)
{
    allCached = false;
    // No server to begin with is no news; one that goes away is, once.
    static std::atomic<bool> told{false};
    // The flag is static, so the message appears once per process, however many caches there are.
    // It is spent only when a message is really due.
    if (connected && why && !told.exchange(true))
        std::fprintf(stderr, "%s: sound off: %s\n", client.applicationName.c_str(), why);
    connected = false;
}
