/*
 * Runs maintenance actions of the engine (backup, restore, validation, repair, property changes)
 * through its service manager. Each public method only describes its action as a parameter block;
 * run() opens a session, passes the output lines on, asks the caller whether to stop, and watches
 * for silence. It answers true when the service ended by itself, false when the caller stopped it,
 * and throws when an unstopped service stays silent past the limit. The limit and the session
 * opener are shared by the whole process.
 */
#include "platform/fb/FbServices.h"

#include "platform/fb/FbApi.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace fb {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

// Read afresh at each check, so a new limit also reaches a run already under way.
std::chrono::milliseconds silence = std::chrono::minutes(10);
// After a stop, the service is waited for only this long in silence.
constexpr std::chrono::milliseconds kStopGrace = std::chrono::seconds(5);

// While this is empty, run() talks to the engine; once set, its sessions replace EngineSession and
// the parameter block is never filled.
Services::Opener &opener()
{
    static Services::Opener o;
    return o;
}

// The engine's service manager running one action.
class EngineSession : public Services::Session {
public:
    // Two separate blocks are needed: one to attach, the other, written by `fill`, to start the
    // action on that attachment.
    explicit EngineSession(const std::function<void(Xpb &)> &fill)
    {
        Xpb attach(Xpb::SpbAttach);
        attach.string(isc_spb_user_name, QStringLiteral("SYSDBA"));
        attach.tag(isc_spb_utf8_filename);
        svc_.reset(provider()->attachServiceManager(&status_, "service_mgr", attach.length(), attach.buffer()));
        Xpb start(Xpb::SpbStart);
        fill(start);
        svc_->start(&status_, start.length(), start.buffer());
    }
    ~EngineSession() override
    {
        // A service still running (stopped or stalled) goes on without us.
        try {
            svc_->detach(&status_); // releases the interface on success
            // Reached only when detach did not throw; the interface is then already released and
            // must not be released again. A failure is swallowed because a destructor must not
            // throw.
            svc_.forget();
        } catch (const Error &) {
        }
    }

    // Adds the lines that have arrived and answers whether to ask again. The request in `send` is
    // an item, a two-byte length (4) and a four-byte value (1), low bytes first: wait one second
    // at most.
    bool read(QStringList &lines) override
    {
        // Answers after a second without output, so that the caller may
        // stop or give up a silent service.
        const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
        const unsigned char receive[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16384);
        svc_->query(&status_, sizeof send, send, sizeof receive, receive, static_cast<unsigned>(buffer.size()),
                    buffer.data());
        const unsigned char *p = buffer.data();
        const unsigned char *end = p + buffer.size();
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                // The length comes low byte first: 5, 0 means five bytes of text follow.
                const unsigned len = static_cast<unsigned>(isc_portable_integer(p, 2));
                p += 2;
                // A line of length zero leaves `more` false, which is how the end of the output is
                // told from a pause.
                if (len > 0) {
                    more = true;
                    lines << QString::fromUtf8(reinterpret_cast<const char *>(p), len);
                }
                p += len;
            } else if (item == isc_info_truncated || item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                more = true; // nothing yet, or more than the buffer held
                break;
            } else {
                break;
            }
        }
        return more;
    }

    bool running() override
    {
        const unsigned char item[] = {isc_info_svc_running};
        unsigned char answer[16] = {};
        svc_->query(&status_, 0, nullptr, sizeof item, item, sizeof answer, answer);
        // The answer is the item's byte followed by a four-byte number, with no length between. A
        // buffer left at zero fails the first test and counts as not running.
        return answer[0] == isc_info_svc_running && isc_portable_integer(answer + 1, 4) != 0;
    }

private:
    Status status_;
    Ref<Firebird::IService> svc_;
};

// Runs one service action on `database` and passes its output lines on until
// it ends, is stopped, or stays silent past the limit.
bool run(Services::Action action, const QString &database, const std::function<void(Xpb &)> &fill,
         const Services::Output &output, const Services::Stop &stop = {})
{
    // Owned here, so that every way out of this function, a throw included, destroys the session;
    // for the engine's that means detaching.
    std::unique_ptr<Services::Session> session =
        opener() ? opener()(action, database) : std::make_unique<EngineSession>(fill);
    bool parado = false;
    Clock::time_point sinal = Clock::now(); // the service's last sign of life
    const auto pergunta = [&] {
        if (stop && !parado && stop()) {
            parado = true;
            // The grace period counts from the stop, not from the last line; otherwise a service
            // already quiet for a minute would be left at once.
            sinal = Clock::now();
        }
    };
    // Silent too long: a stopped run ends, any other is given up.
    const auto calado = [&] {
        // With the limit at ten minutes a stopped run waits five seconds; with the limit at 200 ms
        // it waits 200 ms, as the grace never exceeds the limit.
        if (Clock::now() - sinal <= (parado ? std::min(silence, kStopGrace) : silence))
            return false;
        if (parado)
            return true;
        throw Error(Error::Kind::NoAnswer, database, 0,
                    QStringLiteral("the engine's service gave no answer for %1 ms").arg(silence.count()));
    };
    for (bool mais = true; mais;) {
        QStringList linhas;
        mais = session->read(linhas);
        if (!linhas.isEmpty())
            sinal = Clock::now();
        for (const QString &linha : std::as_const(linhas)) {
            if (output && !parado)
                output(linha);
            // Asked after each line, not each batch: if the third of ten lines brings the stop,
            // the other seven are read but not shown.
            pergunta();
        }
        if (linhas.isEmpty())
            pergunta();
        // Not checked once the output has ended, as the wait below does its own check.
        if (mais && calado())
            return false;
    }
    // The output ends with the service as a rule; wait for the end all the
    // same, so that no caller sees a half-written file.
    while (session->running()) {
        // No lines are read in this wait, so the silence runs on from the last line or from a stop
        // asked here.
        pergunta();
        if (calado())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A stopped run answers false even when the service went on to finish.
    return !parado;
}

} // namespace

std::chrono::milliseconds Services::silenceLimit()
{
    return silence;
}

void Services::setSilenceLimit(std::chrono::milliseconds limit)
{
    silence = limit;
}

void Services::setOpenerForTests(Opener open)
{
    opener() = std::move(open);
}

void Services::backup(const QString &database, const QString &backupFile, const Output &output)
{
    // With an empty Stop, run() either answers true or throws, so dropping the result loses
    // nothing.
    backup(database, backupFile, output, {});
}

bool Services::backup(const QString &database, const QString &backupFile, const Output &output, const Stop &stop)
{
    // The block is filled while run() opens the session, before it returns, so capturing the
    // arguments by reference is enough.
    return run(Action::Backup, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_backup);
        spb.string(isc_spb_dbname, database);
        spb.string(isc_spb_bkp_file, backupFile);
        spb.tag(isc_spb_verbose); // lines until the end, shown or not
    }, output, stop);
}

void Services::restore(const QString &backupFile, const QString &database, bool replace, int pageSize, const Output &output)
{
    restore(backupFile, database, replace, pageSize, output, {});
}

bool Services::restore(const QString &backupFile, const QString &database, bool replace, int pageSize,
                       const Output &output, const Stop &stop)
{
    return run(Action::Restore, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_restore);
        spb.string(isc_spb_bkp_file, backupFile);
        spb.string(isc_spb_dbname, database);
        // Replace overwrites an existing database; create fails if the file is already there.
        spb.integer(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        // Zero or less leaves the item out, and the engine settles the page size.
        if (pageSize > 0)
            spb.integer(isc_spb_res_page_size, pageSize);
        spb.tag(isc_spb_verbose);
    }, output, stop);
}

void Services::validate(const QString &database, const Output &output)
{
    run(Action::Validate, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_repair);
        spb.string(isc_spb_dbname, database);
        // The options are bits of one integer; the check_db bit makes this pass report problems
        // without repairing them.
        spb.integer(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    }, output);
}

void Services::mend(const QString &database, const Output &output)
{
    run(Action::Mend, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_repair);
        spb.string(isc_spb_dbname, database);
        // Unlike validate(), this changes the file: the mend bit takes the place of the check-only
        // one.
        spb.integer(isc_spb_options, isc_spb_rpr_mend_db | isc_spb_rpr_full);
    }, output);
}

void Services::validateOnline(const QString &database, const Output &output)
{
    validateOnline(database, output, {});
}

bool Services::validateOnline(const QString &database, const Output &output, const Stop &stop)
{
    // An action of its own, not the repair action with other options, so it takes no option bits.
    return run(Action::ValidateOnline, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_validate);
        spb.string(isc_spb_dbname, database);
    }, output, stop);
}

void Services::setPageBuffers(const QString &database, int buffers)
{
    // Neither output nor stop is given: lines would be dropped, and only silence past the limit
    // can cut the run short.
    run(Action::Properties, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_properties);
        spb.string(isc_spb_dbname, database);
        spb.integer(isc_spb_prp_page_buffers, buffers);
    }, {});
}

void Services::setForcedWrites(const QString &database, bool forced)
{
    run(Action::Properties, database, [&](Xpb &spb) {
        spb.tag(isc_action_svc_properties);
        spb.string(isc_spb_dbname, database);
        // A one-byte item, not an integer.
        spb.bytes(isc_spb_prp_write_mode,
                  QByteArray(1, char(forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async)));
    }, {});
}

} // namespace fb
