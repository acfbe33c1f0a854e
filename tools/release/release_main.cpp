// orvanta-release: the maker's side of the Windows self-update.
//
//   orvanta-release keygen <private-key.pem> [bits]
//   orvanta-release public-key <private-key.pem>
//   orvanta-release manifest --package <zip> --build <n> --version <text>
//                            --notes <text> --key <private-key.pem>
//                            [--file <name or URL>] [--out <latest.json>]
//
// The manifest's signature is RSA PKCS #1 v1.5 with SHA-256 over six lines:
// "orvanta-windows", the build, the version, the "file" value, the size and the
// upper-case SHA-256 of the package. The notes are not signed.
#include <nlohmann/json.hpp>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* pointer) const { Free(pointer); }
};

using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using BigNum = std::unique_ptr<BIGNUM, Deleter<BN_free>>;

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason OpenSSL gives for the last failure, after `what`.
[[noreturn]] void fail(const std::string& what) {
    std::string reason;
    if (const unsigned long code = ERR_get_error(); code != 0) {
        std::vector<char> text(256);
        ERR_error_string_n(code, text.data(), text.size());
        reason = std::string(": ") + text.data();
    }
    throw Failure(what + reason);
}

const unsigned char* bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string base64(const std::vector<unsigned char>& data) {
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                       static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

Key readPrivateKey(const std::string& path) {
    const Bio file(BIO_new_file(path.c_str(), "r"));
    if (!file) {
        fail("Couldn't open " + path);
    }
    Key key(PEM_read_bio_PrivateKey(file.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_is_a(key.get(), "RSA") != 1) {
        fail(path + " holds no RSA private key");
    }
    return key;
}

void keygen(const std::string& path, int bits) {
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), bits) != 1 ||
        EVP_PKEY_generate(context.get(), &generated) != 1) {
        fail("Couldn't make the key");
    }
    const Key key(generated);
    if (std::filesystem::exists(path)) {
        throw Failure(path + " exists already; remove it first");
    }
    // Readable by the owner alone before any secret goes in.
    std::ofstream(path).close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    const Bio file(BIO_new_file(path.c_str(), "w"));
    if (!file || PEM_write_bio_PrivateKey(file.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                          nullptr) != 1) {
        fail("Couldn't write " + path);
    }
}

std::vector<unsigned char> bigEndian(const EVP_PKEY* key, const char* name) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) {
        fail("Couldn't read the key");
    }
    const BigNum number(raw);
    std::vector<unsigned char> out(static_cast<std::size_t>(BN_num_bytes(number.get())));
    BN_bn2bin(number.get(), out.data());
    return out;
}

// The form the app's build setting takes (XML-Signature RSAKeyValue).
std::string publicKeyXml(const EVP_PKEY* key) {
    return "<RSAKeyValue><Modulus>" + base64(bigEndian(key, OSSL_PKEY_PARAM_RSA_N)) +
           "</Modulus><Exponent>" + base64(bigEndian(key, OSSL_PKEY_PARAM_RSA_E)) +
           "</Exponent></RSAKeyValue>";
}

struct PackageFacts {
    std::int64_t size = 0;
    std::string sha256;
};

PackageFacts readPackage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure("Couldn't open " + path);
    }
    const DigestContext digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) {
        fail("Couldn't hash " + path);
    }
    PackageFacts facts;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = in.gcount();
        if (got > 0 &&
            EVP_DigestUpdate(digest.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
            fail("Couldn't hash " + path);
        }
        facts.size += got;
    }
    if (in.bad()) {
        throw Failure("Couldn't read " + path);
    }
    std::vector<unsigned char> hash(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest.get(), hash.data(), &length) != 1) {
        fail("Couldn't hash " + path);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned int i = 0; i < length; ++i) {
        facts.sha256 += kHex[hash[i] >> 4];
        facts.sha256 += kHex[hash[i] & 0x0F];
    }
    return facts;
}

std::string sign(EVP_PKEY* key, const std::string& text) {
    const DigestContext digest(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyContext = nullptr;
    std::size_t length = 0;
    if (!digest || EVP_DigestSignInit(digest.get(), &keyContext, EVP_sha256(), nullptr, key) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1 ||
        EVP_DigestSign(digest.get(), nullptr, &length, bytes(text), text.size()) != 1) {
        fail("Couldn't sign the manifest");
    }
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(digest.get(), signature.data(), &length, bytes(text), text.size()) != 1) {
        fail("Couldn't sign the manifest");
    }
    signature.resize(length);
    return base64(signature);
}

std::map<std::string, std::string> options(int argc, char** argv, int first) {
    std::map<std::string, std::string> found;
    for (int i = first; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
            throw Failure("Expected --name value pairs, got " + name);
        }
        found[name.substr(2)] = argv[i + 1];
    }
    return found;
}

std::string required(const std::map<std::string, std::string>& found, const std::string& name) {
    const auto it = found.find(name);
    if (it == found.end()) {
        throw Failure("Missing --" + name);
    }
    return it->second;
}

std::int64_t buildNumber(const std::string& text) {
    std::size_t used = 0;
    const long long value = std::stoll(text, &used);
    if (used != text.size() || value <= 0) {
        throw Failure("The build must be a whole number above 0");
    }
    return value;
}

void manifest(const std::map<std::string, std::string>& found) {
    const std::string package = required(found, "package");
    const std::int64_t build = buildNumber(required(found, "build"));
    const std::string version = required(found, "version");
    const std::string notes = required(found, "notes");
    const Key key = readPrivateKey(required(found, "key"));
    const auto fileOption = found.find("file");
    const std::string file = fileOption != found.end()
                                 ? fileOption->second
                                 : std::filesystem::path(package).filename().string();
    const PackageFacts facts = readPackage(package);
    const std::string signedText = "orvanta-windows\n" + std::to_string(build) + "\n" + version +
                                   "\n" + file + "\n" + std::to_string(facts.size) + "\n" +
                                   facts.sha256;
    nlohmann::ordered_json json;
    json["build"] = build;
    json["version"] = version;
    json["notes"] = notes;
    json["file"] = file;
    json["size"] = facts.size;
    json["sha256"] = facts.sha256;
    json["signature"] = sign(key.get(), signedText);
    const std::string text = json.dump(2) + "\n";
    const auto out = found.find("out");
    if (out == found.end()) {
        std::cout << text;
        return;
    }
    std::ofstream stream(out->second, std::ios::binary | std::ios::trunc);
    stream << text;
    if (!stream.flush()) {
        throw Failure("Couldn't write " + out->second);
    }
}

int usage() {
    std::cerr << "usage:\n"
                 "  orvanta-release keygen <private-key.pem> [bits]\n"
                 "  orvanta-release public-key <private-key.pem>\n"
                 "  orvanta-release manifest --package <zip> --build <n> --version <text>\n"
                 "                           --notes <text> --key <private-key.pem>\n"
                 "                           [--file <name or URL>] [--out <latest.json>]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    try {
        if (command == "keygen" && (argc == 3 || argc == 4)) {
            keygen(argv[2], argc == 4 ? std::stoi(argv[3]) : 3072);
        } else if (command == "public-key" && argc == 3) {
            std::cout << publicKeyXml(readPrivateKey(argv[2]).get()) << "\n";
        } else if (command == "manifest") {
            manifest(options(argc, argv, 2));
        } else {
            return usage();
        }
    } catch (const std::exception& error) {
        std::cerr << "orvanta-release: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
