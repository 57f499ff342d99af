/*
 * Opens an input path and an optional output path and passes them to convert() as byte streams.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "precipconv/conversion.h"
#include "record_io/owned_descriptor.h"

namespace precipconv {

namespace {


ConversionOutcome cannot_open(const std::string& path, int error_number) {
  ConversionOutcome outcome;
  outcome.result = ConversionResult::runtime_error;
  outcome.reason = path + ": cannot open: " + std::strerror(error_number);
  return outcome;
}

}  // namespace

ConversionOutcome convert_named_files(ConversionRequest request, const std::string& input_path,
                                      const std::string& output_path, const EngineSettings& engine) {
  const OwnedDescriptor input(::open(input_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (input.get() < 0) return cannot_open(input_path, errno);
  // Opened after the input, so a bad input path returns before O_TRUNC can empty an existing
  // output file.
  const OwnedDescriptor output(
      output_path.empty() ? -1 : ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!output_path.empty() && output.get() < 0) return cannot_open(output_path, errno);
  // Declared after the descriptors they use, so they are destroyed before them.
  DescriptorSource input_stream(input.get());
  DescriptorSink output_stream(output.get());
  request.input = &input_stream;
  // With an empty output path the sink holds -1, but the null pointer keeps convert() from writing
  // to it.
  request.output = output_path.empty() ? nullptr : &output_stream;
  // Names the caller has set win over the paths in messages.
  if (request.input_name.empty()) request.input_name = input_path;
  if (request.output_name.empty()) request.output_name = output_path;
  return convert(request, engine);
}

}  // namespace precipconv
