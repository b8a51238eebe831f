/*
 * Multicasts udev-style event datagrams over a kobject-uevent netlink socket. Create opens the
 * socket and hands its descriptor to the object, which closes it on destruction. Announce joins
 * the properties into one block, puts a binary header with the hash of the subsystem name before
 * it and sends both as a single message. The only state that changes between calls is the sequence
 * number.
 */
#include "tests/emulated_hidraw/udev_announcer.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "tests/emulated_hidraw/sysfs_tree.h"

namespace tarvik::testing {

namespace {

constexpr std::uint32_t kUdevGroup = 2;  // the kernel's own events are group 1
constexpr std::uint32_t kUdevMagic = 0xFEEDCAFE;

// The header udev puts before the properties; monitors' socket filters read the magic and the
// subsystem hash from it, both in network order.
struct UdevMessageHeader {
    char prefix[8];
    std::uint32_t magic;
    // Sizes, offsets and lengths stay in host byte order, unlike the magic and the subsystem hash.
    std::uint32_t headerSize;
    std::uint32_t propertiesOffset;
    std::uint32_t propertiesLength;
    std::uint32_t subsystemHash;
    std::uint32_t devtypeHash;
    std::uint32_t tagBloomHigh;
    std::uint32_t tagBloomLow;
};

// MurmurHash2 with seed 0, the hash monitors filter subsystems by.
std::uint32_t SubsystemHash(const std::string& text) {
    constexpr std::uint32_t m = 0x5BD1E995;
    std::size_t length = text.size();
    std::uint32_t h = static_cast<std::uint32_t>(length);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // "hidraw" has 6 bytes: "hidr" is mixed in here as one word, then 'w' and 'a' go through the
    // two-byte tail below.
    for (; length >= 4; data += 4, length -= 4) {
        std::uint32_t k = 0;
        std::memcpy(&k, data, 4);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h = h * m ^ k;
    }
    switch (length) {
        case 3:
            h ^= std::uint32_t{data[2]} << 16;
            [[fallthrough]];
        case 2:
            h ^= std::uint32_t{data[1]} << 8;
            [[fallthrough]];
        case 1:
            h ^= data[0];
            h *= m;
            break;
        default:
            break;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

}  // namespace

std::unique_ptr<UdevAnnouncer> UdevAnnouncer::Create() {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<UdevAnnouncer>(new UdevAnnouncer(fd));
}

UdevAnnouncer::~UdevAnnouncer() {
    close(fd_);
}

bool UdevAnnouncer::Announce(const std::string& action, const std::string& devpath, int node) {
    const std::string subsystem = "hidraw";
    std::string properties;
    // The number is raised before use: the first event carries SEQNUM=1, and an event that fails
    // to send still uses one up.
    for (const std::string& property :
         {"ACTION=" + action, "DEVPATH=" + devpath, "SUBSYSTEM=" + subsystem,
          "DEVNAME=/dev/hidraw" + std::to_string(node), "MAJOR=" + std::to_string(kHidrawMajor),
          "MINOR=" + std::to_string(node), "SEQNUM=" + std::to_string(++sequence_)}) {
        properties += property;
        // Every property ends in a NUL, the last one included, and propertiesLength counts them.
        properties.push_back('\0');
    }
    UdevMessageHeader header{};
    // Seven letters and the terminating NUL fill the field exactly.
    std::memcpy(header.prefix, "libudev", 8);
    header.magic = htonl(kUdevMagic);
    header.headerSize = sizeof header;
    header.propertiesOffset = sizeof header;
    header.propertiesLength = static_cast<std::uint32_t>(properties.size());
    header.subsystemHash = htonl(SubsystemHash(subsystem));

    sockaddr_nl destination{};
    destination.nl_family = AF_NETLINK;
    destination.nl_groups = kUdevGroup;
    // Gathered into one datagram, so the properties begin right behind the 40-byte header, where
    // propertiesOffset points.
    iovec parts[] = {{&header, sizeof header}, {properties.data(), properties.size()}};
    msghdr message{};
    message.msg_name = &destination;
    message.msg_namelen = sizeof destination;
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    return sendmsg(fd_, &message, 0) >= 0;
}

}  // namespace tarvik::testing
