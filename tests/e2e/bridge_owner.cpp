// Owns the CLIPBOARD the way KWin's Xwayland bridge does, fault included. Usage:
//   bridge-owner FILE
// The bridge reads the Wayland program's data from a pipe, 16 KiB at a time here, one read a
// millisecond, into chunks of 64,512 bytes, and announces INCR once the first one is full. When the
// requestor deletes the property it sends its oldest chunk whole, even one it has not filled yet:
// the rest is whatever the buffer held (0xEE here). A requestor that asks too soon gets that.
// Prints "ready" once it owns the clipboard; ends when another program takes it over.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr size_t kChunk = 63 * 1024;
constexpr size_t kRead = 16 * 1024;

xcb_connection_t *c = nullptr;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return value;
}

struct Chunk
{
    std::vector<char> bytes = std::vector<char>(kChunk, char(0xEE));
    size_t filled = 0;
};

// One transfer of the whole file to one requestor.
struct Transfer
{
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t target = XCB_NONE;
    size_t read = 0; // of the file
    std::deque<Chunk> chunks;
    bool incremental = false;
    bool propertySet = false;
    bool active = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bridge-owner FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t incr = atom("INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);

    Transfer t;
    auto notify = [&](const xcb_selection_request_event_t &request, xcb_atom_t property) {
        xcb_selection_notify_event_t event{};
        event.response_type = XCB_SELECTION_NOTIFY;
        event.time = request.time;
        event.requestor = request.requestor;
        event.selection = request.selection;
        event.target = request.target;
        event.property = property;
        xcb_send_event(c, 0, request.requestor, 0, reinterpret_cast<const char *>(&event));
    };
    auto sendOldest = [&] {
        const Chunk &chunk = t.chunks.front();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.target, 8,
                            uint32_t(chunk.bytes.size()), chunk.bytes.data());
        t.chunks.pop_front();
        t.propertySet = true;
    };
    xcb_selection_request_event_t pending{};
    for (;;) {
        xcb_flush(c);
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, t.active && t.read < data.size() ? 1 : -1);
        // One read from the "pipe".
        if (t.active && t.read < data.size()) {
            if (t.chunks.empty() || t.chunks.back().filled == kChunk)
                t.chunks.emplace_back();
            Chunk &last = t.chunks.back();
            const size_t n = std::min({kRead, kChunk - last.filled, data.size() - t.read});
            std::memcpy(last.bytes.data() + last.filled, data.data() + t.read, n);
            last.filled += n;
            t.read += n;
            if (t.read == data.size())
                last.bytes.resize(last.filled); // the end is known: the last chunk is cut to size
            if (!t.incremental && last.filled == kChunk && t.read < data.size()) {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, t.requestor, XCB_CW_EVENT_MASK, &mask);
                const uint32_t space = kChunk + 1024;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, t.requestor, t.property, incr, 32, 1, &space);
                t.incremental = t.propertySet = true;
                notify(pending, t.property);
            } else if (t.incremental && !t.propertySet && (last.filled == kChunk || t.read == data.size())) {
                sendOldest();
            }
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_CLEAR) {
                return 0;
            } else if (type == XCB_SELECTION_REQUEST) {
                const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
                if (request->target == targets) {
                    const xcb_atom_t offered[] = {targets, utf8};
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM,
                                        32, 2, offered);
                    notify(*request, request->property);
                } else if (request->target == utf8 && !t.active && data.size() > kChunk) {
                    t = Transfer();
                    t.requestor = request->requestor;
                    t.property = request->property;
                    t.target = request->target;
                    t.active = true;
                    pending = *request;
                } else if (request->target == utf8 && !t.active) {
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, utf8, 8,
                                        uint32_t(data.size()), data.data());
                    notify(*request, request->property);
                } else {
                    notify(*request, XCB_NONE);
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (t.active && change->window == t.requestor && change->atom == t.property
                    && change->state == XCB_PROPERTY_DELETE) {
                    t.propertySet = false;
                    if (!t.chunks.empty()) {
                        sendOldest(); // the fault: filled or not
                    } else if (t.read == data.size()) {
                        xcb_change_property(c, XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.target, 8, 0, nullptr);
                        t.active = false;
                    }
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            return 1;
    }
}
