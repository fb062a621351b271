#include "zip_deflater.h"

#include <libdeflate.h>

#include <string_view>

namespace {

constexpr const char *kNoMemory = "not enough memory";

// One compressor a thread, kept for each piece: a compressor made anew takes more time than a
// small file's deflate.
struct Stream {
    // zlib's default level, which libdeflate's 6 matches in size.
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(6);
    Stream() = default;
    ~Stream() { libdeflate_free_compressor(compressor); }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
};

// zlib's rule for text, over the whole of `bytes`: none that text never holds (0 to 6, 14 to
// 25, 28 to 31), and one at least that it does (tab, line feed, carriage return, 32 to 255).
bool looks_like_text(std::string_view bytes)
{
    constexpr std::uint32_t kNeverText = 0xf3ffc07f;
    bool text = false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 && ((kNeverText >> b) & 1U) != 0)
            return false;
        text = text || b >= 32 || b == '\t' || b == '\n' || b == '\r';
    }
    return text;
}

Deflated deflate_whole(const Stream &stream, const std::string &in)
{
    Deflated out;
    out.size = in.size();
    out.crc = libdeflate_crc32(0, in.data(), in.size());
    if (stream.compressor == nullptr) {
        out.fault = kNoMemory;
        return out;
    }
    out.data.resize(libdeflate_deflate_compress_bound(stream.compressor, in.size()));
    const std::size_t size = libdeflate_deflate_compress(stream.compressor, in.data(), in.size(),
                                                         out.data.data(), out.data.size());
    // The bound leaves room for any data.
    if (size == 0 && !in.empty())
        out.fault = kNoMemory;
    out.data.resize(size);
    out.attributes = looks_like_text(in) ? 1 : 0;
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
