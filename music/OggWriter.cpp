/*
 * Streams float samples through libvorbis into Ogg pages and writes each page to disk as soon as
 * it is complete. Data moves from planar analysis buffers to blocks, then to packets, then to
 * pages. The three header packets go first, then the audio in chunks, then a zero-length
 * submission that marks the end. A failed write is remembered in one flag while encoding runs on,
 * so the encoder state is torn down in a single place.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// An Ogg page comes as two separate memory areas, and both must be written completely for it to
// count.
bool WritePage(FILE* file, const ogg_page& page)
{
    return std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
}

} // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate, int channels,
                    float quality)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "velmora-music");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56514d55); // any fixed serial number
    ogg_page page;
    ogg_packet packet;
    bool ok = true;

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing, unlike pageout, closes pages that are not yet full, so the first audio packet
    // starts on a page of its own as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        ok = ok && WritePage(file.get(), page);
    }

    const long frames = long(samples.size() / size_t(channels));
    constexpr long Chunk = 4096;
    bool ended = false;
    for (long done = 0; !ended;) {
        // With 10000 frames the passes submit 4096, 4096 and 1808 frames, then 0, which takes the
        // end-of-stream branch.
        const long n = frames - done < Chunk ? frames - done : Chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (long f = 0; f < n; ++f) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][f] = samples[size_t(done + f) * size_t(channels) + size_t(c)];
                }
            }
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    ok = ok && WritePage(file.get(), page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        if (n <= 0 && !ended) {
            // Everything was analysed: the last page may still wait in the stream.
            while (ogg_stream_flush(&stream, &page) != 0) {
                ok = ok && WritePage(file.get(), page);
            }
            ended = true;
        }
    }

    // Torn down in reverse order of setup: the block refers to the dsp state, and that state to
    // the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Buffered bytes can still fail to reach the disk, so the flush counts towards the result
    // before the file closes itself.
    return ok && std::fflush(file.get()) == 0;
}
