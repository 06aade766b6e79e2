/*
 * Turns calls for recording, upload, download and playback into work on the capture, HTTP and
 * audio objects, and reports outcomes as events that wait for poll. startTalk opens a recording,
 * advance collects its samples each poll, and stopTalk encodes them, writes a local copy and hands
 * the bytes to upload. Request handlers run later and capture the service itself, so inFlight_
 * holds their ids until they finish. recording_, noDevice_ and playing_ decide which calls have an
 * effect.
 */
#include "engine/platform/HttpVoiceService.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The upload reply names the stored clip: plain text, or {"url": "..."}.
std::string clipAddress(const std::string& body) {
    // Parsing without exceptions gives a discarded value for plain text, which is no object, so
    // the body itself is taken. A quoted JSON string keeps its quotes and then fails the caller's
    // isWebAddress test.
    auto reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_object() && reply.contains("url") && reply["url"].is_string()) return reply["url"].get<std::string>();
    std::string text = body;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

}  // namespace

HttpVoiceService::HttpVoiceService(HttpClient& http, Audio& audio, const Clock& clock, std::filesystem::path clipDir,
                                   std::unique_ptr<VoiceCapture> capture, std::string uploadUrl)
    : http_(http),
      audio_(audio),
      clock_(clock),
      clipDir_(std::move(clipDir)),
      capture_(std::move(capture)),
      uploadUrl_(std::move(uploadUrl)) {}

// Pending handlers hold `this`, so their requests are cancelled before the members go. recording_
// may be true with no capture_ at all, hence the second test.
HttpVoiceService::~HttpVoiceService() {
    for (auto id : inFlight_) http_.cancel(id);
    if (recording_ && capture_) capture_->stop();
    if (playing_) audio_.stopClip(playing_);
}

// An uncreatable directory or a missing upload address is only logged; recording and playback can
// still be tried. The key's value stays out of the log, which tells only whether there is one.
bool HttpVoiceService::init(const std::string& appKey, const std::string& package) {
    std::error_code ec;
    std::filesystem::create_directories(clipDir_, ec);
    if (ec) logLine(fmt::format("voice: cannot create {}: {}", clipDir_.string(), ec.message()));
    if (!isWebAddress(uploadUrl_)) logLine("voice: no upload address (setting voiceUploadUrl): clips are not sent");
    logLine(
        fmt::format("voice: started for {} ({} key)", package.empty() ? "-" : package, appKey.empty() ? "no" : "a"));
    return true;
}

void HttpVoiceService::login(const std::string& userId) {
    userId_ = userId;
    emit(VoiceEvent::of(VoiceEventKind::Login, 0));
}

void HttpVoiceService::logout() {
    userId_.clear();
    emit(VoiceEvent::of(VoiceEventKind::Logout, 0));
}

void HttpVoiceService::clearAudios() {
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(clipDir_, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav") std::filesystem::remove(entry.path(), ec);
}

std::filesystem::path HttpVoiceService::newClipPath(const char* stem) {
    // The counter keeps names apart within one clock second: stem "rec", wall time 1700.9 and a
    // counter at 2 give rec-1700-3.wav.
    return clipDir_ / fmt::format("{}-{}-{}.wav", stem, static_cast<long long>(clock_.wallTime()), ++clipCounter_);
}

void HttpVoiceService::startTalk() {
    if (recording_) return;
    recording_ = true;
    samples_.clear();
    startedAt_ = clock_.now();
    // Without a device recording_ stays true, so the matching stopTalk still answers, with
    // kVoiceNoMicrophone. noDevice_ also guards a null capture_ in advance and stopTalk.
    noDevice_ = !capture_ || !capture_->start();
    emit(VoiceEvent::of(VoiceEventKind::StartTalk, noDevice_ ? kVoiceNoMicrophone : 0));
}

void HttpVoiceService::advance() {
    if (recording_ && !noDevice_) capture_->read(samples_);
    // A clip that ended by itself is noticed here; poll calls advance before delivering, so its
    // PlayStop goes out in the same poll.
    if (playing_ && !audio_.isClipPlaying(playing_)) endPlay();
}

void HttpVoiceService::stopTalk(bool cancel) {
    if (!recording_) return;
    recording_ = false;
    if (noDevice_) {
        emit(VoiceEvent::of(VoiceEventKind::StopTalk, kVoiceNoMicrophone));
        return;
    }
    // The last read must precede stop: a stopped WavFileCapture delivers nothing.
    capture_->read(samples_);
    capture_->stop();
    const double seconds = clock_.now() - startedAt_;
    // Length is measured by the clock, not by the sample count, and is tested before cancel: 0.8 s
    // reports kVoiceTooShort even when cancelled, while exactly 1.0 s passes.
    if (seconds < kMinClipSeconds) {
        emit(VoiceEvent::of(VoiceEventKind::StopTalk, kVoiceTooShort));
        return;
    }
    emit(VoiceEvent::of(VoiceEventKind::StopTalk, 0));
    if (cancel) return;
    WavClip clip{capture_->sampleRate(), std::move(samples_)};
    samples_.clear();
    std::string wav = encodeWav(clip);
    // Kept like a downloaded clip, so that clearAudios drops it too.
    const auto file = newClipPath("rec");
    // A failed write costs only the local copy, since the upload sends the bytes from memory.
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    } else {
        logLine(fmt::format("voice: cannot write {}", file.string()));
    }
    upload(std::move(wav), std::llround(seconds * 1000));
}

void HttpVoiceService::upload(std::string wav, long long milliseconds) {
    if (!isWebAddress(uploadUrl_)) {
        logLine("voice: clip not sent: no upload address");
        return;
    }
    // The handler is built before the request has an id, so both share this cell, filled when the
    // call returns.
    auto id = std::make_shared<HttpClient::RequestId>(0);
    *id = http_.postBody(uploadUrl_, std::move(wav), "audio/wav", [this, id, milliseconds](const HttpResponse& r) {
        std::erase(inFlight_, *id);
        // Only status 200 counts as stored; a 204, for instance, is logged as a failure and queues
        // no event.
        if (!r.ok || r.status != 200) {
            logLine(
                fmt::format("voice: upload failed ({})", r.ok ? fmt::format("HTTP {}", r.status) : loggable(r.error)));
            return;
        }
        std::string url = clipAddress(r.body);
        if (!isWebAddress(url)) {
            logLine("voice: the upload reply names no clip address");
            return;
        }
        auto e = VoiceEvent::of(VoiceEventKind::SendMessage);
        e.url = std::move(url);
        e.milliseconds = milliseconds;
        emit(std::move(e));
    });
    inFlight_.push_back(*id);
}

void HttpVoiceService::downloadMedia(const std::string& url) {
    if (!isWebAddress(url)) {
        logLine("voice: a clip address that is not http(s) is not fetched");
        return;
    }
    const auto file = newClipPath("clip");
    auto id = std::make_shared<HttpClient::RequestId>(0);
    *id = http_.download(url, file, kMaxDownloadBytes, [this, id, url, file](const HttpResponse& r) {
        std::erase(inFlight_, *id);
        if (!r.ok || r.status != 200) {
            std::error_code ec;
            // Removes whatever a failed download left, so no partial clip stays under that name.
            std::filesystem::remove(file, ec);
            logLine(fmt::format("voice: clip download failed ({})",
                                r.ok ? fmt::format("HTTP {}", r.status) : loggable(r.error)));
            return;
        }
        auto e = VoiceEvent::of(VoiceEventKind::DownloadMedia);
        e.url = url;
        e.path = file.string();
        emit(std::move(e));
    });
    inFlight_.push_back(*id);
}

void HttpVoiceService::playMessage(const std::string& path) {
    if (playing_) {
        audio_.stopClip(playing_);
        // Ending the old clip first queues its PlayStop ahead of the new clip's PlayStart.
        endPlay();
    }
    playing_ = audio_.playClip(path);
    if (!playing_) {
        logLine(fmt::format("voice: cannot play {}", path));
        return;
    }
    emit(VoiceEvent::of(VoiceEventKind::PlayStart));
}

void HttpVoiceService::stopPlayMessage() {
    if (!playing_) return;
    audio_.stopClip(playing_);
    endPlay();
}

void HttpVoiceService::endPlay() {
    playing_ = 0;
    emit(VoiceEvent::of(VoiceEventKind::PlayStop));
}

}  // namespace engine
