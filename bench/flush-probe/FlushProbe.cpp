// Preloaded into a Qt program on X11, this logs every transfer of the window's back buffer to
// the X server: one line "seconds call width height" per rectangle put on screen. Qt's xcb
// backing store flushes exactly the region it repainted, so the sum of these areas is the area
// repainted, which no X client can see from outside.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// The few libxcb types the calls need, declared here so that the probe builds without the
// libxcb development headers; they match libxcb's ABI.
struct xcb_connection_t;
using xcb_drawable_t = std::uint32_t;
using xcb_gcontext_t = std::uint32_t;
using xcb_shm_seg_t = std::uint32_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
// xcb_image_t begins with its width and height.
struct xcb_image_t {
    uint16_t width;
    uint16_t height;
};

namespace {

std::FILE* logFile() {
    static std::FILE* file = nullptr;
    static bool opened = false;
    if (!opened) {
        opened = true;
        const char* path = std::getenv("FLUSH_PROBE_LOG");
        file = path ? std::fopen(path, "w") : nullptr;
        if (file) {
            std::setvbuf(file, nullptr, _IOLBF, 0);
        }
    }
    return file;
}

void note(const char* call, unsigned width, unsigned height) {
    std::FILE* file = logFile();
    if (!file) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file, "%lld.%09ld %s %u %u\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                 call, width, height);
}

// The library that really has the call. The X libraries come with Qt's platform plugin, which is
// opened with local symbols, so the search after this library may miss them; they are then
// taken from the already loaded library by name.
void* realCall(const char* library, const char* name) {
    if (void* call = dlsym(RTLD_NEXT, name)) {
        return call;
    }
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* call = handle ? dlsym(handle, name) : nullptr;
    if (!call) {
        std::fprintf(stderr, "flush_probe: %s not found in %s\n", name, library);
        std::abort();
    }
    return call;
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset) {
    typedef xcb_void_cookie_t (*Fn)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t,
                                    uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int16_t,
                                    int16_t, uint8_t, uint8_t, uint8_t, xcb_shm_seg_t, uint32_t);
    static Fn real;
    if (!real) {
        real = reinterpret_cast<Fn>(realCall("libxcb-shm.so.0", "xcb_shm_put_image"));
    }
    note("shm_put_image", src_width, src_height);
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_image_put(xcb_connection_t* conn, xcb_drawable_t draw, xcb_gcontext_t gc,
                                xcb_image_t* image, int16_t x, int16_t y, uint8_t left_pad) {
    typedef xcb_void_cookie_t (*Fn)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, xcb_image_t*,
                                    int16_t, int16_t, uint8_t);
    static Fn real;
    if (!real) {
        real = reinterpret_cast<Fn>(realCall("libxcb-image.so.0", "xcb_image_put"));
    }
    note("image_put", image->width, image->height);
    return real(conn, draw, gc, image, x, y, left_pad);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src_drawable,
                                xcb_drawable_t dst_drawable, xcb_gcontext_t gc, int16_t src_x,
                                int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                uint16_t height) {
    typedef xcb_void_cookie_t (*Fn)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t,
                                    xcb_gcontext_t, int16_t, int16_t, int16_t, int16_t, uint16_t,
                                    uint16_t);
    static Fn real;
    if (!real) {
        real = reinterpret_cast<Fn>(realCall("libxcb.so.1", "xcb_copy_area"));
    }
    note("copy_area", width, height);
    return real(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
}

} // extern "C"
