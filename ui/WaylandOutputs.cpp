/*
 * Asks the compositor for the name and current mode of each output, and works out the scale at
 * which one is shown. WaylandOutputs borrows Qt's connection, the registry listener binds each
 * output announced, and the output listener fills in its facts through the pointer it was given.
 * The results are copied out before the proxies go.
 */
#include "WaylandOutputs.h"

#include <QGuiApplication>
#include <QtGui/qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

struct Output {
    wl_output* proxy{};
    uint32_t version{};
    WaylandOutput facts{};
    bool turned{};  // a quarter or three quarters round: the mode's sides swap
};

void Geometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
              int32_t transform) {
    const bool quarter = transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
                         transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 || transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
    // Only noted here, as the mode may still be to come; WaylandOutputs swaps the sides once both
    // are in, so 1920x1080 becomes 1080x1920.
    static_cast<Output*>(data)->turned = quarter;
}
void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) static_cast<Output*>(data)->facts.mode = {width, height};
}
// libwayland aborts on an event whose handler is null, so events of no interest still need a
// function.
void Done(void*, wl_output*) {}
void Scale(void*, wl_output*, int32_t) {}
void Name(void* data, wl_output*, const char* name) { static_cast<Output*>(data)->facts.name = QString::fromUtf8(name); }
void Description(void*, wl_output*, const char*) {}

constexpr wl_output_listener OutputListener{Geometry, Mode, Done, Scale, Name, Description};

void Global(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version) {
    if (std::string_view(interface) != wl_output_interface.name) return;
    auto& outputs = *static_cast<std::vector<std::unique_ptr<Output>>*>(data);
    auto output = std::make_unique<Output>();
    // The listener's handlers reach up to version 4, which brought the name; an older compositor
    // leaves the name empty.
    output->version = std::min<uint32_t>(version, 4);
    output->proxy = static_cast<wl_output*>(wl_registry_bind(registry, id, &wl_output_interface, output->version));
    // The listener keeps this raw address, which stays good when the vector grows because only the
    // unique_ptr moves.
    wl_output_add_listener(output->proxy, &OutputListener, output.get());
    outputs.push_back(std::move(output));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener RegistryListener{Global, GlobalRemove};

}  // namespace

std::vector<WaylandOutput> WaylandOutputs() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return {};
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native != nullptr
                        ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                        : nullptr;
    if (display == nullptr) return {};
    wl_event_queue* queue = wl_display_create_queue(display);
    // The registry, and the outputs bound from it, inherit the wrapper's queue; the display's own
    // queue, which Qt uses, stays as it is.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    std::vector<std::unique_ptr<Output>> outputs;
    wl_registry_add_listener(registry, &RegistryListener, &outputs);
    // The globals, then each output's facts.
    wl_display_roundtrip_queue(display, queue);
    // The binds go out while the first trip's answers are handled, so their events need a second.
    wl_display_roundtrip_queue(display, queue);
    std::vector<WaylandOutput> found;
    for (const auto& output : outputs) {
        WaylandOutput facts = output->facts;
        if (output->turned) facts.mode.transpose();
        found.push_back(facts);
        // The release request exists only from version 3.
        output->version >= 3 ? wl_output_release(output->proxy) : wl_output_destroy(output->proxy);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
    return found;
}

double CompositorScale(QSize mode, QSize logical) {
    if (mode.isEmpty() || logical.isEmpty()) return 1;
    // Longer side against longer side, whichever way each is turned: 3840x2160 shown as 2560x1440
    // gives 1.5.
    return double(std::max(mode.width(), mode.height())) / std::max(logical.width(), logical.height());
}
