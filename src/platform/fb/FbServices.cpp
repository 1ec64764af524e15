#include "platform/fb/FbServices.h"

#include "platform/fb/FbApi.h"

#include <chrono>
#include <thread>

namespace fb {

using namespace detail;

namespace {

// Runs one service action and passes its output lines on until it ends.
bool run(const std::function<void(Xpb &)> &fill, const Services::Output &output, const Services::Stop &stop = {})
{
    bool parado = false;
    Status status;
    Xpb attach(Xpb::SpbAttach);
    attach.string(isc_spb_user_name, QStringLiteral("SYSDBA"));
    attach.tag(isc_spb_utf8_filename);
    Ref<Firebird::IService> svc(provider()->attachServiceManager(&status, "service_mgr", attach.length(), attach.buffer()));
    {
        Xpb start(Xpb::SpbStart);
        fill(start);
        svc->start(&status, start.length(), start.buffer());

        const unsigned char receive[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16384);
        for (;;) {
            svc->query(&status, 0, nullptr, sizeof receive, receive, static_cast<unsigned>(buffer.size()), buffer.data());
            const unsigned char *p = buffer.data();
            const unsigned char *end = p + buffer.size();
            bool more = false;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    const unsigned len = static_cast<unsigned>(isc_portable_integer(p, 2));
                    p += 2;
                    if (len > 0) {
                        more = true;
                        if (output && !parado)
                            output(QString::fromUtf8(reinterpret_cast<const char *>(p), len));
                        if (stop && !parado && stop())
                            parado = true;
                    }
                    p += len;
                } else if (item == isc_info_truncated) {
                    more = true;
                    break;
                } else {
                    break;
                }
            }
            if (!more)
                break;
        }
        // The output ends with the service as a rule; wait for the end all the
        // same, so that no caller sees a half-written file.
        const unsigned char running[] = {isc_info_svc_running};
        for (;;) {
            unsigned char answer[16] = {};
            svc->query(&status, 0, nullptr, sizeof running, running, sizeof answer, answer);
            if (answer[0] != isc_info_svc_running || isc_portable_integer(answer + 1, 4) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        svc->detach(&status); // releases the interface on success
        svc.forget();
    }
    return !parado;
}

} // namespace

void Services::backup(const QString &database, const QString &backupFile, const Output &output)
{
    backup(database, backupFile, output, {});
}

bool Services::backup(const QString &database, const QString &backupFile, const Output &output, const Stop &stop)
{
    return run([&](Xpb &spb) {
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
    return run([&](Xpb &spb) {
        spb.tag(isc_action_svc_restore);
        spb.string(isc_spb_bkp_file, backupFile);
        spb.string(isc_spb_dbname, database);
        spb.integer(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        if (pageSize > 0)
            spb.integer(isc_spb_res_page_size, pageSize);
        spb.tag(isc_spb_verbose);
    }, output, stop);
}

void Services::validate(const QString &database, const Output &output)
{
    run([&](Xpb &spb) {
        spb.tag(isc_action_svc_repair);
        spb.string(isc_spb_dbname, database);
        spb.integer(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    }, output);
}

void Services::mend(const QString &database, const Output &output)
{
    run([&](Xpb &spb) {
        spb.tag(isc_action_svc_repair);
        spb.string(isc_spb_dbname, database);
        spb.integer(isc_spb_options, isc_spb_rpr_mend_db | isc_spb_rpr_full);
    }, output);
}

void Services::validateOnline(const QString &database, const Output &output)
{
    run([&](Xpb &spb) {
        spb.tag(isc_action_svc_validate);
        spb.string(isc_spb_dbname, database);
    }, output);
}

void Services::setPageBuffers(const QString &database, int buffers)
{
    run([&](Xpb &spb) {
        spb.tag(isc_action_svc_properties);
        spb.string(isc_spb_dbname, database);
        spb.integer(isc_spb_prp_page_buffers, buffers);
    }, {});
}

void Services::setForcedWrites(const QString &database, bool forced)
{
    run([&](Xpb &spb) {
        spb.tag(isc_action_svc_properties);
        spb.string(isc_spb_dbname, database);
        // A one-byte item, not an integer.
        spb.bytes(isc_spb_prp_write_mode,
                  QByteArray(1, char(forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async)));
    }, {});
}

} // namespace fb
