// Compressed inputs: the decompressing sources on their own, read in tiny
// pieces, and whole runs on gzip and zstd files and pipes.
#include "command_line/compressed_input.h"

#include <unistd.h>

#if PRECIPCONV_HAVE_ZLIB
#include <zlib.h>
#endif
#if PRECIPCONV_HAVE_ZSTD
#include <zstd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command_line_run.h"
#include "support/in_process.h"
#include "support/sample_inputs.h"

namespace precipconv::testing {
namespace {

// Hands out a string a few bytes at a time, as a slow pipe does.
class StringSource final : public ByteSource {
 public:
  StringSource(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::size_t read(std::span<char> buffer) override {
    const std::size_t size = std::min({buffer.size(), step_, bytes_.size() - at_});
    std::memcpy(buffer.data(), bytes_.data() + at_, size);
    at_ += size;
    return size;
  }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// Everything a source gives, read `step` bytes at a time at most.
std::string read_all(ByteSource& source, std::size_t step) {
  std::string bytes;
  std::vector<char> buffer(step);
  while (const std::size_t got = source.read(buffer)) bytes.append(buffer.data(), got);
  return bytes;
}

std::string gzip_of(std::string_view text) {
#if PRECIPCONV_HAVE_ZLIB
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
#else
  static_cast<void>(text);
  return {};
#endif
}

std::string zstd_of(std::string_view text) {
#if PRECIPCONV_HAVE_ZSTD
  std::string out(ZSTD_compressBound(text.size()), '\0');
  const std::size_t size = ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 3);
  EXPECT_EQ(ZSTD_isError(size), 0U);
  out.resize(size);
  return out;
#else
  static_cast<void>(text);
  return {};
#endif
}

// A text long enough that the decoders' buffers fill and refill.
std::string long_text() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "9 " + std::to_string(i % 24 + 1) + " " + std::to_string(i) + "\r\n";
  return text;
}

struct Codec {
  Compression compression;
  std::string (*compress)(std::string_view);
};

std::vector<Codec> built_in_codecs() {
  std::vector<Codec> codecs;
  if (compression_built_in(Compression::gzip)) codecs.push_back({Compression::gzip, gzip_of});
  if (compression_built_in(Compression::zstd)) codecs.push_back({Compression::zstd, zstd_of});
  return codecs;
}

TEST(CompressedInput, ToldByMagicBytes) {
  EXPECT_EQ(compression_of("\x1f\x8b\x08"), Compression::gzip);
  EXPECT_EQ(compression_of("\x28\xb5\x2f\xfd\x24"), Compression::zstd);
  EXPECT_EQ(compression_of("\x28\xb5\x2f"), Compression::none);
  EXPECT_EQ(compression_of("4 1991 9 1991 9\r\n"), Compression::none);
  EXPECT_EQ(compression_of(""), Compression::none);
}

// Whole streams and streams in a row (gzip members, zstd frames), read in
// pieces of 1 byte to 64 KiB from sources that give 1 byte to 64 KiB.
TEST(CompressedInput, DecompressesInAnyPieces) {
  const std::string text = long_text();
  for (const Codec& codec : built_in_codecs()) {
    SCOPED_TRACE(compression_name(codec.compression));
    const std::string once = codec.compress(text);
    const std::string twice = once + codec.compress("10\r\n");
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
      SCOPED_TRACE(step);
      StringSource compressed(twice, step);
      std::string missing;
      const auto source = decompressing_source(codec.compression, compressed, missing);
      ASSERT_NE(source, nullptr) << missing;
      const std::string bytes = read_all(*source, step == 1 ? 3 : step);
      EXPECT_EQ(bytes.size(), text.size() + 4);
      EXPECT_TRUE(bytes == text + "10\r\n");
    }
  }
}

// A stream cut short, or followed by bytes that are no stream, is an error,
// not a shorter input.
TEST(CompressedInput, CutOrCorruptStreamsThrow) {
  for (const Codec& codec : built_in_codecs()) {
    SCOPED_TRACE(compression_name(codec.compression));
    const std::string whole = codec.compress(long_text());
    for (const std::string& bad : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                   whole + "garbage after the stream"}) {
      StringSource compressed(bad, 4096);
      std::string missing;
      const auto source = decompressing_source(codec.compression, compressed, missing);
      ASSERT_NE(source, nullptr);
      EXPECT_THROW(read_all(*source, 4096), CorruptInput);
    }
  }
}

// Whole runs: a compressed file's format is told from its decompressed lines,
// its output is named without the compression's extension and holds the same
// bytes as the plain file's; a compressed pipe converts too; a cut file fails
// and leaves nothing.
TEST(CompressedInput, RunsOnCompressedFilesAndPipes) {
  for (const Codec& codec : built_in_codecs()) {
    SCOPED_TRACE(compression_name(codec.compression));
    const TempDir folder;
    const std::string extension = codec.compression == Compression::gzip ? ".gz" : ".zst";
    write_file("plain.txt", noaa_sample);
    write_file("packed.txt" + extension, codec.compress(noaa_sample));
    const CommandLineRun run = run_command_line_in_process({"-q", "-d", "d", "plain.txt", "packed.txt" + extension});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_bytes;
    EXPECT_EQ(read_file("packed.day"), read_file("plain.day"));

    const std::string packed = codec.compress(noaa_sample);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], packed.data(), packed.size()), static_cast<ssize_t>(packed.size()));
    ::close(ends[1]);
    const CommandLineRun piped = run_command_line_on({"-q", "-d", "d", "-o", "piped.day", "-"}, ends[0]);
    ::close(ends[0]);
    EXPECT_EQ(piped.exit_status, 0) << piped.stderr_bytes;
    EXPECT_EQ(read_file("piped.day"), read_file("plain.day"));

    write_file("cut" + extension, packed.substr(0, packed.size() - 3));
    const std::vector<std::string> before = files_in(folder.path());
    const CommandLineRun cut = run_command_line_in_process({"-q", "-t", "3", "cut" + extension});
    EXPECT_EQ(cut.exit_status, 1);
    EXPECT_TRUE(cut.stderr_bytes.starts_with("precipconv: cut" + extension + ": cannot read: " +
                                             std::string(compression_name(codec.compression)) + " input "))
        << cut.stderr_bytes;
    EXPECT_EQ(files_in(folder.path()), before);

    write_file("words" + extension, codec.compress("just some words\n"));
    const CommandLineRun words = run_command_line_in_process({"-q", "words" + extension});
    EXPECT_EQ(words.stderr_bytes, "precipconv: words" + extension +
                                      ": decompressed, cannot tell the format: the first lines, from 'just some "
                                      "words', fit no storm file (1), Earth Info file (2) or NOAA file (3); give "
                                      "--type only if it is one\n");
  }
}

// A program built without a library says how to get it.
TEST(CompressedInput, WithoutItsLibraryAnInputSaysHowToBuildIt) {
  for (const Compression compression : {Compression::gzip, Compression::zstd}) {
    if (compression_built_in(compression)) continue;
    StringSource compressed("", 1);
    std::string missing;
    EXPECT_EQ(decompressing_source(compression, compressed, missing), nullptr);
    EXPECT_NE(missing.find("this precipconv was built without"), std::string::npos) << missing;
  }
}

}  // namespace
}  // namespace precipconv::testing
