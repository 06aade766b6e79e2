/*
 * Stores secrets under a service and an account, either in a map that lives as long as its object
 * or in the desktop's Secret Service through libsecret. Each libsecret operation checks
 * available(), builds a schema, starts an asynchronous call through runBounded() and passes the
 * result to the matching finish function. runBounded() iterates its own main context until
 * onReady() or a timeout ends the wait. A null result or a reported error reaches the caller as
 * false or nullopt. Builds without libsecret report failure at once.
 */
#include "engine/platform/CredentialStore.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#if IDLE_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace engine {

bool MemoryCredentialStore::put(const std::string& service, const std::string& account, const std::string& secret) {
    secrets_[{service, account}] = secret;
    return true;
}

std::optional<std::string> MemoryCredentialStore::get(const std::string& service, const std::string& account) {
    auto it = secrets_.find({service, account});
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::remove(const std::string& service, const std::string& account) {
    // Removing an absent entry also counts as success, as it does in the libsecret version.
    secrets_.erase({service, account});
    return true;
}

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string schemaName, std::chrono::milliseconds timeout)
    : schemaName_(std::move(schemaName)), timeout_(timeout) {}

bool SecretServiceCredentialStore::available() const {
#if IDLE_HAVE_LIBSECRET
    // Without a session bus GDBus may try to launch one (or fail slowly); check
    // the two places it would look first.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Shows only that an address is configured; an unreachable bus still surfaces later as a
    // failed or timed-out call.
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
#else
    return false;
#endif
}

#if IDLE_HAVE_LIBSECRET

namespace {

// Shared by runBounded() and onReady(), and on the heap because the callback can outlive the wait.
// Whoever comes last frees it: normally runBounded(), or the callback once abandoned is set.
struct Wait {
    bool done = false;
    bool abandoned = false;
    GAsyncResult* result = nullptr;
};

void onReady(GObject*, GAsyncResult* res, gpointer data) {
    auto* w = static_cast<Wait*>(data);
    if (w->abandoned) {
        delete w;
        return;
    }
    // GIO guarantees the result only during the callback, so a reference is taken; the caller of
    // runBounded() must release it.
    w->result = G_ASYNC_RESULT(g_object_ref(res));
    w->done = true;
}

gboolean onTimeout(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

// Runs one asynchronous libsecret call on a private main context, so that it
// never waits longer than the timeout (the blocking *_sync calls could wait
// on an unlock prompt indefinitely). Returns the result to finish, or null.
template <class Start>
GAsyncResult* runBounded(std::chrono::milliseconds timeout, Start start) {
    GMainContext* ctx = g_main_context_new();
    // Must come before start(): an asynchronous GIO call delivers its callback to the context that
    // is the thread's default when it begins.
    g_main_context_push_thread_default(ctx);
    GCancellable* cancellable = g_cancellable_new();
    auto* w = new Wait;

    auto waitUntilDone = [&](std::chrono::milliseconds limit) {
        bool timedOut = false;
        GSource* t = g_timeout_source_new(static_cast<guint>(limit.count()));
        g_source_set_callback(t, &onTimeout, &timedOut, nullptr);
        // The timer also wakes the blocking iteration below, which could otherwise sleep on with
        // no event to end it.
        g_source_attach(t, ctx);
        while (!w->done && !timedOut) g_main_context_iteration(ctx, TRUE);
        // The source holds a pointer to timedOut, so it has to go before that local does.
        g_source_destroy(t);
        g_source_unref(t);
    };

    start(cancellable, &onReady, w);
    waitUntilDone(timeout);
    if (!w->done) {
        g_cancellable_cancel(cancellable);
        // A cancelled call still reports back, so it gets half a second to do so and let its state
        // be freed here. A timeout of 3,000 ms can thus take about 3,500 ms in all.
        waitUntilDone(std::chrono::milliseconds(500));
    }
    GAsyncResult* result = nullptr;
    if (w->done) {
        // After a cancellation this may be a result that carries an error, which the finish
        // function then reports.
        result = w->result;
        delete w;
    } else {
        w->abandoned = true;  // the late callback frees it, if it ever comes
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(ctx);
    g_main_context_unref(ctx);
    return result;
}

// A reference-counted schema: an operation abandoned at its timeout keeps
// its own reference, so nothing it holds points into this stack frame.
struct SchemaUnref {
    void operator()(SecretSchema* s) const { secret_schema_unref(s); }
};
using Schema = std::unique_ptr<SecretSchema, SchemaUnref>;

// The attribute names must match those passed to store, lookup and clear, or these would not
// address the same entry. The nullptr ends the variable argument list.
Schema makeSchema(const std::string& name) {
    return Schema(secret_schema_new(name.c_str(), SECRET_SCHEMA_NONE, "service", SECRET_SCHEMA_ATTRIBUTE_STRING,
                                    "account", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr));
}

}  // namespace

bool SecretServiceCredentialStore::put(const std::string& service, const std::string& account,
                                       const std::string& secret) {
    if (!available()) return false;
    const Schema schema = makeSchema(schemaName_);
    const std::string label = service + " / " + account;
    GAsyncResult* res = runBounded(timeout_, [&](GCancellable* c, GAsyncReadyCallback cb, Wait* w) {
        secret_password_store(schema.get(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), c, cb, w,
                              "service", service.c_str(), "account", account.c_str(), nullptr);
    });
    if (!res) return false;
    GError* error = nullptr;
    const bool ok = secret_password_store_finish(res, &error);
    if (error) g_error_free(error);
    g_object_unref(res);
    return ok;
}

std::optional<std::string> SecretServiceCredentialStore::get(const std::string& service, const std::string& account) {
    if (!available()) return std::nullopt;
    const Schema schema = makeSchema(schemaName_);
    GAsyncResult* res = runBounded(timeout_, [&](GCancellable* c, GAsyncReadyCallback cb, Wait* w) {
        secret_password_lookup(schema.get(), c, cb, w, "service", service.c_str(), "account", account.c_str(), nullptr);
    });
    if (!res) return std::nullopt;
    GError* error = nullptr;
    gchar* password = secret_password_lookup_finish(res, &error);
    if (error) g_error_free(error);
    g_object_unref(res);
    // Null covers both a failed lookup and no matching entry; the caller cannot tell them apart.
    if (!password) return std::nullopt;
    std::string out = password;
    // The string came from libsecret and goes back through its own free function, which also wipes
    // the memory; the copy in out belongs to the caller.
    secret_password_free(password);
    return out;
}

bool SecretServiceCredentialStore::remove(const std::string& service, const std::string& account) {
    if (!available()) return false;
    const Schema schema = makeSchema(schemaName_);
    GAsyncResult* res = runBounded(timeout_, [&](GCancellable* c, GAsyncReadyCallback cb, Wait* w) {
        secret_password_clear(schema.get(), c, cb, w, "service", service.c_str(), "account", account.c_str(), nullptr);
    });
    if (!res) return false;
    GError* error = nullptr;
    secret_password_clear_finish(res, &error);  // false also when nothing was stored
    // Success is judged by the error and not by the return value, so clearing an entry that does
    // not exist returns true.
    const bool ok = error == nullptr;
    if (error) g_error_free(error);
    g_object_unref(res);
    return ok;
}

#else

bool SecretServiceCredentialStore::put(const std::string&, const std::string&, const std::string&) { return false; }
std::optional<std::string> SecretServiceCredentialStore::get(const std::string&, const std::string&) {
    return std::nullopt;
}
bool SecretServiceCredentialStore::remove(const std::string&, const std::string&) { return false; }

#endif

}  // namespace engine
