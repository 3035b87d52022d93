// Decodes JPEG files into pictures, scaled down when too large, with the decoder's memory bounded.
#include "image/JpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <jpeglib.h>

#include "platform/Files.h"

namespace {

constexpr int kProbeSize = 20;
// The start-of-image marker may begin at any of the first 19 offsets.
constexpr int kMaxJunk = 18;

// The library's whole-image buffers, which progressive files need at the full size of the picture
// whatever the scale of the output: 64 MB take a progressive photo of some 20 million pixels with
// subsampled colour, and are given back when the decoding ends.
constexpr long kMaxDecoderMemory = 64L << 20;

std::mutex g_decodingLock;

struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void AbandonDecoding(j_common_ptr decoder) {
    std::longjmp(reinterpret_cast<ErrorExit*>(decoder->err)->jump, 1);
}

// Corrupt-data warnings would otherwise go to the standard error stream.
void IgnoreMessage(j_common_ptr) {}

// Everything that must outlive a non-local return from the library sits here, outside the frame
// that calls setjmp.
struct Decoding {
    jpeg_decompress_struct decoder{};
    ErrorExit error{};
    std::optional<DibImage> image;
    std::vector<JSAMPLE> scanLine;
};

std::uint8_t Scale(unsigned value, unsigned by) {
    return static_cast<std::uint8_t>(value * by / 255);
}

void StoreScanLine(Decoding& job, const JSAMPLE* line, std::uint8_t* row) {
    const JDIMENSION width = job.decoder.output_width;
    switch (job.decoder.output_components) {
    case 4: {
        // Files with the Adobe marker store CMYK inverted.
        const bool inverted = job.decoder.saw_Adobe_marker;
        for (JDIMENSION x = 0; x < width; ++x, line += 4, row += 3) {
            const unsigned c = inverted ? line[0] : 255u - line[0];
            const unsigned m = inverted ? line[1] : 255u - line[1];
            const unsigned y = inverted ? line[2] : 255u - line[2];
            const unsigned k = inverted ? line[3] : 255u - line[3];
            row[0] = Scale(y, k);
            row[1] = Scale(m, k);
            row[2] = Scale(c, k);
        }
        break;
    }
    case 3:
        for (JDIMENSION x = 0; x < width; ++x, line += 3, row += 3) {
            row[0] = line[2];
            row[1] = line[1];
            row[2] = line[0];
        }
        break;
    default:
        std::copy(line, line + width, row);
        break;
    }
}

void FillGreyTable(DibImage& image) {
    std::uint8_t* entry = image.ColorTable();
    for (unsigned j = 0; j < 256; ++j, entry += 4) {
        entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(j);
    }
}

// Runs the decoder; a library error returns here through the jump buffer. No object with a
// destructor may live in this frame across a library call.
bool Decode(Decoding& job, std::FILE* file) {
    jpeg_decompress_struct& decoder = job.decoder;
    decoder.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = AbandonDecoding;
    job.error.manager.output_message = IgnoreMessage;
    if (setjmp(job.error.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    if (decoder.num_components == 4 || decoder.num_components == 5) {
        decoder.out_color_space = JCS_CMYK;
    }
    // A picture far larger than the display can show is decoded at a smaller scale, which costs
    // the library no more than decoding it whole.
    const std::optional<int> reduction = DibImage::ReductionFor(
        static_cast<std::int32_t>(decoder.image_width), static_cast<std::int32_t>(decoder.image_height));
    if (!reduction) {
        return false;
    }
    decoder.scale_num = 1;
    decoder.scale_denom = static_cast<unsigned>(*reduction);
    jpeg_calc_output_dimensions(&decoder);
    const int components = decoder.output_components;
    if (components != 1 && components != 3 && components != 4) {
        return false;
    }
    DibLayout layout;
    layout.width = static_cast<std::int32_t>(decoder.output_width);
    layout.height = static_cast<std::int32_t>(decoder.output_height);
    layout.bitCount = components == 1 ? 8 : 24;
    layout.colorCount = components == 1 ? 256 : 0;
    // A picture too large is refused before the library sets up its buffers, and the block is made
    // only once the library has accepted the file.
    if (!DibImage::ImageSizeFor(layout)) {
        return false;
    }
    jpeg_start_decompress(&decoder);
    job.image = DibImage::Create(layout);
    if (!job.image) {
        return false;
    }
    if (components == 1) {
        FillGreyTable(*job.image);
    }
    job.scanLine.assign(static_cast<std::size_t>(decoder.output_width) * 4, 0);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW line = job.scanLine.data();
        if (jpeg_read_scanlines(&decoder, &line, 1) != 1) {
            return false;
        }
        const auto fromBottom = static_cast<std::int32_t>(decoder.output_height - decoder.output_scanline);
        StoreScanLine(job, job.scanLine.data(), job.image->Row(fromBottom));
    }
    jpeg_finish_decompress(&decoder);
    return true;
}

// Leaves the file at the start-of-image marker, or says there is none near the start.
bool SkipLeadingJunk(std::FILE* file) {
    const long start = std::ftell(file);
    unsigned char probe[kProbeSize];
    if (start < 0 || std::fread(probe, 1, kProbeSize, file) != kProbeSize) {
        return false;
    }
    for (int i = 0; i <= kMaxJunk; ++i) {
        if (probe[i] == 0xFF && probe[i + 1] == 0xD8) {
            return std::fseek(file, start + i, SEEK_SET) == 0;
        }
    }
    return false;
}

} // namespace

std::optional<DibImage> ReadJpegStream(std::FILE* file) {
    const std::lock_guard<std::mutex> oneAtATime(g_decodingLock);
    if (!SkipLeadingJunk(file)) {
        return std::nullopt;
    }
    Decoding job;
    const bool decoded = Decode(job, file);
    jpeg_destroy_decompress(&job.decoder);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(job.image);
}

std::optional<DibImage> ReadJpegFile(const std::string& path) {
    const FileHandle file = OpenRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    return ReadJpegStream(file.get());
}
