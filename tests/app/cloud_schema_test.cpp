// The cloud table's rules, checked against a real PostgreSQL server that the test
// starts on the loopback host in a temporary folder. The cloud project's auth
// layer is stood in for by the little it provides to the table: the
// `authenticated` and `anon` roles, `auth.users`, and `auth.uid()` reading the
// request's token claims from a setting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

// Both ids have to be well-formed UUIDs, because they go into the uuid column of `auth.users` and
// come back as the `sub` claim, which `auth.uid()` casts to uuid.
const QString kAlice = QStringLiteral("0b6f3c2e-8a41-4d5e-9c7a-1f2e3d4c5b6a");
const QString kBruno = QStringLiteral("7d9e1a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b");

// The second argument of `current_setting` makes a missing setting read as null instead of an
// error, and `nullif` does the same for an empty one, which would not parse as jsonb. Either way
// `auth.uid()` is null: the caller is signed in but has no subject.
const char* const kAuthStandIn = R"sql(
create role anon nologin noinherit;
create role authenticated nologin noinherit;
create schema auth;
grant usage on schema auth to anon, authenticated;
create table auth.users (id uuid primary key, email text not null);
create function auth.uid() returns uuid language sql stable as $$
    select (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')::uuid
$$;
)sql";

// An exit code of -1 means there is no real one: the program did not start, ran out of time or
// crashed. In the first two cases `err` holds a sentence written here instead of the program's own
// output.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most 5 seconds to start and 20 to finish. Failures come
// back in the Outcome, so callers need only look at `exitCode`.
Outcome runProgram(const QString& program, const QStringList& arguments,
                   const QString& workingFolder, const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForStarted(5000)) {
        outcome.err = program + QStringLiteral(" did not start");
        return outcome;
    }
    process.write(input);
    // psql reads its script from standard input until end of file, so without this close it would
    // wait for more until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(2000);
        outcome.err = program + QStringLiteral(" did not finish");
        return outcome;
    }
    // `exitCode()` has no meaning after a crash, so a crash is mapped to -1 and cannot pass for a
    // success.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    outcome.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return outcome;
}

// The programs of the newest PostgreSQL installed the Debian way, or empty.
QString postgresPrograms() {
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers, since as text "9" would come after "16". A name that is no whole number,
    // such as "9.6", converts to 0 and is therefore tried last.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // Goes from the newest version down and takes the first that has all three programs. If 16 has
    // only psql and 14 is complete, the answer is 14.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) &&
            QFile::exists(bin + QStringLiteral("/pg_ctl")) &&
            QFile::exists(bin + QStringLiteral("/psql"))) {
            return bin;
        }
    }
    return {};
}

// A throw-away server. PostgreSQL refuses to run as root, so under root the
// server runs as the `postgres` user (or `nobody`), which owns the folder.
class Postgres {
public:
    explicit Postgres(QString bin)
        : _bin(std::move(bin)) {}
    // Each object stops its server and removes its folder when destroyed, so two copies would end
    // the same server twice.
    Postgres(const Postgres&) = delete;
    Postgres& operator=(const Postgres&) = delete;

    // The body runs before the members are destroyed, so the server is down before `_folder`
    // removes its files. The immediate mode skips the orderly shutdown, which costs nothing
    // because the data is thrown away.
    ~Postgres() {
        if (_started) {
            serverCommand(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"),
                           QStringLiteral("immediate"), QStringLiteral("-w"),
                           QStringLiteral("stop")});
        }
    }

    // Empty on success, else what went wrong.
    QString start() {
        // The order of the steps matters. The folder changes owner before initdb creates the data
        // folder in it as that user, the port is known before the server starts, and `_started` is
        // set last, so that the destructor stops only a server that came up.
        if (!_folder.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (user == nullptr) {
                user = getpwnam("nobody");
            }
            if (user == nullptr) {
                return QStringLiteral("running as root, and neither postgres nor nobody exists");
            }
            // From here on `serverCommand` runs its programs as this user. The name is copied
            // because `getpwnam` returns storage that a later call may overwrite.
            _user = QString::fromLocal8Bit(user->pw_name);
            // A temporary folder is open to its owner alone, so without this the other user could
            // not even enter it. Changing the folder itself is enough, as it is still empty.
            if (chown(_folder.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0) {
                return QStringLiteral("cannot hand the folder to ") + *_user;
            }
        }
        // Trust authentication lets psql connect without a password, and `-U` fixes the
        // superuser's name whichever system user runs this. The C locale keeps the server's
        // messages in English, which `FailsWith` needs to find the word ERROR.
        const Outcome init = serverCommand(
            QStringLiteral("initdb"),
            {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), QStringLiteral("postgres"),
             QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
             QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync"),
             QStringLiteral("--no-instructions")});
        if (init.exitCode != 0) {
            return QStringLiteral("initdb: ") + init.err;
        }
        // Port 0 asks the system for a free port. The probe is closed before the server starts,
        // because both cannot listen on the same port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            return QStringLiteral("no free port");
        }
        _port = probe.serverPort();
        probe.close();
        // The Unix socket goes into the temporary folder, since the user running the server may
        // not be allowed to write to the default place. Turning fsync off saves time and risks
        // only data that is discarded anyway.
        const QString options =
            QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                .arg(_port)
                .arg(_folder.path());
        // pg_ctl waits up to 15 seconds for the server to accept connections. That is less than
        // the 20 seconds of `runProgram`, so a slow start ends with pg_ctl's own message and not
        // with a killed process.
        const Outcome started =
            serverCommand(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"),
                           _folder.filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
                           options, QStringLiteral("-w"), QStringLiteral("-t"),
                           QStringLiteral("15"), QStringLiteral("start")});
        if (started.exitCode != 0) {
            // The server writes its reason for not starting to the log and not to pg_ctl's output,
            // so the log is added to the message.
            QFile log(_folder.filePath(QStringLiteral("server.log")));
            const QString logged =
                log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
            return QStringLiteral("pg_ctl: ") + started.err + QStringLiteral("\n") + logged;
        }
        _started = true;
        return {};
    }

    // Runs SQL as the superuser; the first error stops it. Errors are reported
    // by their SQLSTATE code alone ("ERROR:  23505").
    Outcome sql(const QString& text) const {
        const QByteArray script = "\\set VERBOSITY sqlstate\n" + text.toUtf8();
        // `-X` ignores a personal psqlrc, and `-q`, `-A` and `-t` leave bare values, so that a
        // count prints as just "0" for `Prints` to compare. `ON_ERROR_STOP` gives a failed script
        // a non-zero exit code, which `FailsWith` requires.
        return runProgram(
            _bin + QStringLiteral("/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(_port),
             QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
             QStringLiteral("postgres"), QStringLiteral("-f"), QStringLiteral("-")},
            _folder.path(), script);
    }

    // Runs SQL in one transaction as a signed-in account does through the REST
    // interface: in the `authenticated` role, with the account's id as the
    // token's subject.
    Outcome as(const QString& userId, const QString& text) const {
        // The role has to change because a superuser bypasses grants and row security. Both
        // settings end with the transaction, and if the text fails, psql stops before the commit
        // and nothing is kept. The two-argument `arg` fills both places at once, so a `%1` inside
        // the text is left alone.
        return sql(QStringLiteral("begin;\n"
                                  "set local request.jwt.claims = '{\"sub\": \"%1\"}';\n"
                                  "set local role authenticated;\n%2\ncommit;\n")
                       .arg(userId, text));
    }

private:
    QString dataFolder() const { return _folder.filePath(QStringLiteral("data")); }

    // Used for initdb and pg_ctl only; psql connects over TCP and can run as any user. The `--`
    // ends runuser's own options, so that a following `-D` reaches the program.
    Outcome serverCommand(const QString& program, const QStringList& arguments) const {
        const QString path = _bin + QStringLiteral("/") + program;
        if (!_user) {
            return runProgram(path, arguments, _folder.path());
        }
        return runProgram(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), *_user, QStringLiteral("--"), path} +
                              arguments,
                          _folder.path());
    }

    QString _bin;
    QTemporaryDir _folder{QDir::tempPath() + QStringLiteral("/orvanta-pg-XXXXXX")};
    // Set only when the test runs as root; empty means that the programs run as the current user.
    std::optional<QString> _user;
    quint16 _port = 0;
    bool _started = false;
};

// The path is a macro that the build must define as a string literal. A file that cannot be read
// gives an empty string, which the suite's set-up reports as a problem.
QString readSchema() {
    QFile file(QStringLiteral(ORVANTA_CLOUD_SCHEMA));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One server for the suite; started by the first test that needs it.
class CloudSchema : public testing::Test {
protected:
    // Leaves one of three states for `SetUp`: no server, so the tests are skipped; a server with a
    // problem text, so they fail with it; or a server without one, so they run.
    static void SetUpTestSuite() {
        const QString bin = postgresPrograms();
        if (bin.isEmpty()) {
            return;
        }
        _server = std::make_unique<Postgres>(bin);
        _problem = _server->start();
        if (!_problem.isEmpty()) {
            return;
        }
        const QString schema = readSchema();
        if (schema.isEmpty()) {
            _problem = QStringLiteral("cannot read the schema");
            return;
        }
        const QString users =
            QStringLiteral("insert into auth.users values ('%1', 'alice@example.com'), "
                           "('%2', 'bruno@example.com');\n")
                .arg(kAlice, kBruno);
        // Applying the schema twice shows it can be run again on a project
        // that already has it.
        const Outcome applied =
            _server->sql(QString::fromUtf8(kAuthStandIn) + users + schema + schema);
        if (applied.exitCode != 0) {
            _problem = QStringLiteral("applying the schema: ") + applied.err;
        }
    }
    // Stops the server and deletes its folder here, not at the end of the whole program, when
    // statics are destroyed.
    static void TearDownTestSuite() { _server.reset(); }

    void SetUp() override {
        if (!_server) {
            GTEST_SKIP() << "PostgreSQL is not installed (no /usr/lib/postgresql/<version>/bin)";
        }
        ASSERT_TRUE(_problem.isEmpty()) << _problem.toStdString();
        // Each test starts with an empty table. The superuser does the deleting because the
        // `authenticated` role is refused it.
        ASSERT_EQ(_server->sql(QStringLiteral("delete from public.user_state;")).exitCode, 0);
    }

    static Outcome as(const QString& userId, const QString& text) {
        return _server->as(userId, text);
    }
    static Outcome sql(const QString& text) { return _server->sql(text); }
    // The document is put between single quotes unescaped, so it must not contain one itself.
    static QString insertRow(const QString& userId, const QString& data = QStringLiteral("{}"),
                             int rev = 1) {
        return QStringLiteral(
                   "insert into public.user_state (user_id, data, rev) values ('%1', '%2', %3);")
            .arg(userId, data)
            .arg(rev);
    }

    static inline std::unique_ptr<Postgres> _server;
    static inline QString _problem;
};

// Looks for the code anywhere in the text because psql puts the script's name and line number in
// front of the error.
MATCHER_P(FailsWith, code, "") {
    return arg.exitCode != 0 && arg.err.contains(QStringLiteral("ERROR:  ") + QLatin1String(code));
}

// Compares the whole output, so an additional row fails the match as well.
MATCHER_P(Prints, text, "") {
    return arg.exitCode == 0 && arg.out.toStdString() == std::string(text);
}

// GoogleTest finds this by argument type, so it has to stay in the same namespace as `Outcome`. It
// makes a failed match show psql's error.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "exit " << outcome.exitCode << ", out \"" << outcome.out.toStdString() << "\", err \""
         << outcome.err.toStdString() << "\"";
}

TEST_F(CloudSchema, AnAccountReachesOnlyItsOwnRowAndNoOneDeletesOne) {
    ASSERT_EQ(as(kAlice, insertRow(kAlice, QStringLiteral("{\"xp\": 10}"))).exitCode, 0);
    ASSERT_EQ(as(kBruno, insertRow(kBruno, QStringLiteral("{\"xp\": 20}"))).exitCode, 0);

    // The query has no condition on purpose: two rows exist, so if Bruno's were visible the output
    // would have two lines.
    EXPECT_THAT(as(kAlice, QStringLiteral("select data->>'xp' from public.user_state;")),
                Prints("10"));
    EXPECT_THAT(as(kBruno, QStringLiteral("select count(*) from public.user_state "
                                          "where user_id = '%1';")
                               .arg(kAlice)),
                Prints("0"));
    // A row for someone else, a change to someone else's row, or handing one's
    // own row to someone else.
    EXPECT_THAT(as(kBruno, insertRow(kAlice)), FailsWith("42501"));
    // A hidden row is not an error for an update: the condition matches nothing and the count is
    // 0. The refusal with 42501 comes where the new row would belong to someone else.
    EXPECT_THAT(
        as(kBruno, QStringLiteral("with changed as (update public.user_state set data = '{}' "
                                  "where user_id = '%1' returning 1) "
                                  "select count(*) from changed;")
                       .arg(kAlice)),
        Prints("0"));
    // Bruno already has a row, yet the expected code is 42501 and not the duplicate's 23505, so it
    // is the permission rule that refuses this.
    EXPECT_THAT(
        as(kAlice, QStringLiteral("update public.user_state set user_id = '%1';").arg(kBruno)),
        FailsWith("42501"));
    // Neither the owner nor anyone else deletes; anonymous callers see nothing.
    EXPECT_THAT(
        as(kAlice,
           QStringLiteral("delete from public.user_state where user_id = '%1';").arg(kAlice)),
        FailsWith("42501"));
    EXPECT_THAT(sql(QStringLiteral("set role anon; select count(*) from public.user_state;")),
                FailsWith("42501"));
    // Signed in without a subject reaches nothing.
    EXPECT_THAT(
        sql(QStringLiteral("set role authenticated; select count(*) from public.user_state;")),
        Prints("0"));

    // Read as the superuser, who sees both rows, to show that the refused statements left the
    // documents and revisions as inserted.
    EXPECT_THAT(sql(QStringLiteral("select user_id || ' ' || (data->>'xp') || ' ' || rev "
                                   "from public.user_state order by data->>'xp';")),
                Prints(QStringLiteral("%1 10 1\n%2 20 1").arg(kAlice, kBruno).toStdString()));
}

TEST_F(CloudSchema, SecondInsertIsAUniqueViolationAndAStaleRevisionChangesNothing) {
    ASSERT_EQ(as(kAlice, insertRow(kAlice, QStringLiteral("{\"xp\": 10}"))).exitCode, 0);
    EXPECT_THAT(as(kAlice, insertRow(kAlice, QStringLiteral("{\"xp\": 99}"))), FailsWith("23505"));

    // The app's write: the new document and revision, only where the revision
    // is still the one it read.
    const auto update = [](const char* data, int read) {
        // Counting the returned rows tells a lost update from a successful one, as both exit with
        // 0. With `read` 1 the statement sets revision 2 where the revision is 1.
        return QStringLiteral("with changed as (update public.user_state set data = '%1', rev = %2 "
                              "where user_id = '%3' and rev = %4 returning 1) "
                              "select count(*) from changed;")
            .arg(QLatin1String(data))
            .arg(read + 1)
            .arg(kAlice)
            .arg(read);
    };
    EXPECT_THAT(as(kAlice, update("{\"xp\": 30}", 1)), Prints("1"));
    // The row is at revision 2 by now, so a second write based on revision 1 matches nothing and
    // 15 never replaces 30.
    EXPECT_THAT(as(kAlice, update("{\"xp\": 15}", 1)), Prints("0"));
    EXPECT_THAT(
        as(kAlice, QStringLiteral("select (data->>'xp') || ' ' || rev from public.user_state;")),
        Prints("30 2"));

    // The document is an object and the revision starts at 1.
    EXPECT_THAT(as(kAlice, QStringLiteral("update public.user_state set data = '[1]';")),
                FailsWith("23514"));
    // Bruno has no row and `{}` is an accepted document, so revision 0 is the only thing that can
    // be refused here.
    EXPECT_THAT(as(kBruno, insertRow(kBruno, QStringLiteral("{}"), 0)), FailsWith("23514"));
}

} // namespace
