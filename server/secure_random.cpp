/*
 * Fills a buffer with kernel randomness, looping because either source may return fewer bytes than
 * asked; after false, part of the buffer may be unfilled.
 */
#include "server/secure_random.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace server {
namespace {

bool FillFromDevice(std::span<std::uint8_t> bytes) {
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // End of file or a real error ends the loop, and the count check below turns the short fill
    // into false.
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return done == bytes.size();
}

}  // namespace

bool SecureRandom::Fill(std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Flags of 0 make the call wait until the kernel's generator is initialised.
    ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Old kernels without the call still have the device.
      if (errno == ENOSYS) return FillFromDevice(bytes.subspan(done));
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace server
