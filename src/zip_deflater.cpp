#include "zip_deflater.h"

#include <zlib.h>

namespace {

constexpr const char *kNoMemory = "not enough memory";

// One stream a thread, reset for each piece: a stream made anew takes about 270 KiB, which
// made most of the time of a zip of small files.
struct Stream {
    z_stream z{};
    bool ready = false;
    // The settings ZipWriter::begin gives minizip.
    Stream()
    {
        // Negative window bits ask zlib for raw deflate, without its header and checksum; the CRC
        // is therefore computed apart.
        ready = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                             Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Stream()
    {
        if (ready)
            (void)deflateEnd(&z);
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
};

Deflated deflate_whole(Stream &stream, const std::string &in)
{
    Deflated out;
    // Set before anything can fail, since `take` subtracts it from `waiting_bytes_` even for a
    // piece with a fault.
    out.size = in.size();
    const auto *bytes = reinterpret_cast<const Bytef *>(in.data());
    out.crc = static_cast<std::uint32_t>(crc32_z(crc32(0, nullptr, 0), bytes, in.size()));
    z_stream &z = stream.z;
    if (!stream.ready || deflateReset(&z) != Z_OK) {
        out.fault = kNoMemory;
        return out;
    }
    // Enough room for deflate to finish in one call; the pieces are small enough for its
    // counts.
    out.data.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = const_cast<Bytef *>(bytes);
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data.data());
    z.avail_out = static_cast<uInt>(out.data.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        out.fault = kNoMemory;
    // `deflateReset` zeroed `total_out`, so it counts this piece alone; the cut drops the unused
    // part of the bound.
    out.data.resize(z.total_out);
    out.attributes = z.data_type == Z_TEXT ? 1 : 0;
    return out;
}

} // namespace

ZipDeflater::ZipDeflater(unsigned threads)
{
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

ZipDeflater::~ZipDeflater()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    given_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

void ZipDeflater::give(std::string bytes)
{
    auto job = std::make_unique<Job>();
    job->in = std::move(bytes);
    // Changed without the lock, here and in `take`: both belong to one calling thread.
    waiting_bytes_ += job->in.size();
    // Handing a small piece to another thread costs more than deflating it.
    constexpr std::size_t kSmall = 16 << 10;
    // With threads, a piece of 16383 bytes is deflated here and one of 16384 is queued.
    if (threads_.empty() || job->in.size() < kSmall) {
        static Stream stream;
        job->out = deflate_whole(stream, job->in);
        std::string().swap(job->in);
        job->done = true;
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The pointer stays good when the `unique_ptr` moves, as the job itself does not.
        todo_.push_back(job.get());
        jobs_.push_back(std::move(job));
    }
    given_.notify_one();
}

Deflated ZipDeflater::take()
{
    std::unique_ptr<Job> job;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        deflated_.wait(lock, [this] { return jobs_.front()->done; });
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    waiting_bytes_ -= job->out.size;
    return std::move(job->out);
}

void ZipDeflater::work()
{
    Stream stream;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        given_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
        if (stopping_)
            return;
        Job *job = todo_.front();
        todo_.pop_front();
        lock.unlock();
        // Runs unlocked so that others can work; the job stays alive because `take` removes none
        // before `done`.
        Deflated out = deflate_whole(stream, job->in);
        // The swap releases the input's memory, which `clear` may keep.
        std::string().swap(job->in);
        lock.lock();
        job->out = std::move(out);
        job->done = true;
        deflated_.notify_all();
    }
}
