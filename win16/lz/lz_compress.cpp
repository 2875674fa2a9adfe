/*
 * Turns bytes into an SZDD image and puts it on disk. SzddCompress writes the header, then a
 * greedy LZSS stream whose matches are found through hash chains over the last window of
 * positions. SzddCompressFile holds the whole input and the whole image in memory and replaces the
 * target by renaming a finished temporary file. CompressedName only works out the name and the
 * letter it displaced; it is for the caller to pass that letter on to the compressor.
 */
#include "win16/lz/lz_compress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win16/lz/private/szdd_format.h"

namespace {

constexpr unsigned kHashBits = 15;
constexpr unsigned kChainDepth = 128;
// At 4095 bytes back a source byte is still in the decoder's 4096-byte window; at 4096 its slot is
// the one about to be overwritten.
constexpr size_t kMaxDistance = kSzddWindowSize - 1;

// Hashes three bytes, the shortest match, so the caller must make sure that at + 2 is inside v.
// Different triples may share a hash, which is why the match loop compares the bytes themselves.
unsigned HashAt(const std::vector<uint8_t>& v, size_t at) {
  uint32_t key =
      static_cast<uint32_t>(v[at]) << 16 | static_cast<uint32_t>(v[at + 1]) << 8 | v[at + 2];
  return (key * 2654435761u) >> (32 - kHashBits);
}

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& data, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  uint8_t chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    data.insert(data.end(), chunk, chunk + got);
  }
  ::close(fd);
  return true;
}

bool WriteAll(int fd, const std::vector<uint8_t>& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a failure, or the loop could spin for ever.
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

std::vector<uint8_t> SzddCompress(std::span<const uint8_t> data, uint8_t missingLetter) {
  std::vector<uint8_t> out(kSzddMagic, kSzddMagic + sizeof kSzddMagic);
  uint32_t length = static_cast<uint32_t>(data.size());
  out.push_back(kSzddMethod);
  out.push_back(missingLetter);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(length >> shift));

  // The data follows a window's worth of blanks, which is what the decoder's window starts with, so
  // positions before the data may be matched too.
  std::vector<uint8_t> v(kSzddWindowSize + data.size(), ' ');
  if (!data.empty()) std::memcpy(v.data() + kSzddWindowSize, data.data(), data.size());
  const size_t end = v.size();
  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  // A ring by position modulo 4096: a new position overwrites the link of the one a window
  // earlier.
  std::vector<int64_t> previous(kSzddWindowSize, -1);
  auto insert = [&](size_t at) {
    if (at + 2 >= end) return;
    unsigned hash = HashAt(v, at);
    previous[at % kSzddWindowSize] = head[hash];
    head[hash] = static_cast<int64_t>(at);
  };
  // Seeding the last 18 blanks lets blanks at the very start of the data match at once.
  for (size_t at = kSzddWindowSize - kSzddMaxMatch; at < kSzddWindowSize; ++at) insert(at);

  size_t flagAt = 0;
  unsigned flagBit = 8;
  size_t at = kSzddWindowSize;
  while (at < end) {
    if (flagBit == 8) {
      // The flag byte goes out before its eight items and is filled in as they are chosen.
      flagAt = out.size();
      out.push_back(0);
      flagBit = 0;
    }
    size_t bestLength = 0;
    size_t bestFrom = 0;
    if (at + kSzddMinMatch <= end) {
      size_t limit = std::min<size_t>(kSzddMaxMatch, end - at);
      int64_t candidate = head[HashAt(v, at)];
      for (unsigned depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
        size_t from = static_cast<size_t>(candidate);
        // Chains run from newer to older positions, so the first one too far back ends the search.
        if (at - from > kMaxDistance) break;
        // The source may run into the bytes being matched: after one 'a', "aaaa" matches at
        // distance 1, and the decoder's byte-by-byte copy reproduces it.
        size_t n = 0;
        while (n < limit && v[from + n] == v[at + n]) ++n;
        if (n > bestLength) {
          bestLength = n;
          bestFrom = from;
          if (n == limit) break;
        }
        int64_t next = previous[from % kSzddWindowSize];
        if (next >= candidate) break;  // the slot was reused by a newer position
        candidate = next;
      }
    }
    if (bestLength >= kSzddMinMatch) {
      // Index 4096 of v is window position 4080. A match of 5 with the first data byte gives (4096
      // + 4080) % 4096 = 0xFF0, stored as F0 F2.
      unsigned position = static_cast<unsigned>((bestFrom + kSzddStartPosition) % kSzddWindowSize);
      out.push_back(static_cast<uint8_t>(position & 0xFF));
      out.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (bestLength - kSzddMinMatch)));
      // Positions inside the match are entered too, so later matches can start there.
      for (size_t i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
    } else {
      out[flagAt] = static_cast<uint8_t>(out[flagAt] | (1u << flagBit));
      out.push_back(v[at]);
      insert(at);
      ++at;
    }
    ++flagBit;
  }
  return out;
}

std::string CompressedName(std::string_view name, uint8_t& missingLetter) {
  missingLetter = 0;
  size_t slash = name.find_last_of("\\/");
  size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = name.find_last_of('.');
  std::string out(name);
  if (dot == std::string_view::npos || dot < base) return out + "._";
  // Longer extensions also lose their last letter: A.HTML becomes A.HTM_ with 'L' missing.
  if (name.size() - dot - 1 >= 3) {
    missingLetter = static_cast<uint8_t>(out.back());
    out.back() = '_';
    return out;
  }
  return out + "_";
}

bool SzddCompressFile(const std::string& inPath, const std::string& outPath, uint8_t missingLetter,
                      std::string& error) {
  std::vector<uint8_t> data;
  if (!ReadHostFile(inPath, data, error)) return false;
  // The header's length field has 32 bits, and SzddCompress would silently cut a larger size.
  if (data.size() > UINT32_MAX) {
    error = inPath + " is too large for the compressed format (4 GB at most)";
    return false;
  }
  std::vector<uint8_t> image = SzddCompress(data, missingLetter);
  std::string temporary = outPath + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write " + outPath + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp creates the file for its owner alone, hence the fchmod. The fsync comes before the
  // rename so that the final name does not reach the disk ahead of the data.
  bool written = WriteAll(fd, image) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    savedErrno = errno;
  }
  if (!written || ::rename(temporary.c_str(), outPath.c_str()) != 0) {
    // Here written still being true means the rename failed; errno is taken before unlink can
    // change it.
    if (written) savedErrno = errno;
    ::unlink(temporary.c_str());
    error = "cannot write " + outPath + ": " + std::strerror(savedErrno);
    return false;
  }
  return true;
}
