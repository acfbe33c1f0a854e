#include "app/update/release_signature.h"

#include <QXmlStreamReader>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>

namespace orvanta::releasesignature {
namespace {

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* pointer) const { Free(pointer); }
};

using BigNum = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;

struct KeyValue {
    QByteArray modulus;
    QByteArray exponent;
};

std::optional<QByteArray> strictBase64(const QString& text) {
    auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        return std::nullopt;
    }
    return *decoded;
}

std::optional<KeyValue> readKeyValue(const QString& xml) {
    QXmlStreamReader reader(xml);
    std::optional<QByteArray> modulus;
    std::optional<QByteArray> exponent;
    if (!reader.readNextStartElement() || reader.name() != QStringLiteral("RSAKeyValue")) {
        return std::nullopt;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == QStringLiteral("Modulus")) {
            modulus = strictBase64(reader.readElementText());
        } else if (reader.name() == QStringLiteral("Exponent")) {
            exponent = strictBase64(reader.readElementText());
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError() || !modulus || !exponent) {
        return std::nullopt;
    }
    return KeyValue{*modulus, *exponent};
}

BigNum bigNum(const QByteArray& bigEndian) {
    return BigNum(BN_bin2bn(reinterpret_cast<const unsigned char*>(bigEndian.constData()),
                            static_cast<int>(bigEndian.size()), nullptr));
}

Key publicKey(const KeyValue& value) {
    const BigNum n = bigNum(value.modulus);
    const BigNum e = bigNum(value.exponent);
    const ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!n || !e || !builder ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
        return nullptr;
    }
    const Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        return nullptr;
    }
    return Key(key);
}

} // namespace

bool verify(const QString& publicKeyXml, const QByteArray& data, const QByteArray& signature) {
    // OpenSSL's error queue is per thread and shared with the TLS code: a refused
    // signature must leave nothing behind in it.
    struct ClearErrors {
        ~ClearErrors() { ERR_clear_error(); }
    } clearErrors;
    const std::optional<KeyValue> value = readKeyValue(publicKeyXml);
    if (!value || signature.isEmpty()) {
        return false;
    }
    const Key key = publicKey(*value);
    const DigestContext digest(EVP_MD_CTX_new());
    if (!key || !digest) {
        return false;
    }
    EVP_PKEY_CTX* keyContext = nullptr;
    if (EVP_DigestVerifyInit(digest.get(), &keyContext, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1) {
        return false;
    }
    return EVP_DigestVerify(digest.get(),
                            reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<std::size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<std::size_t>(data.size())) == 1;
}

} // namespace orvanta::releasesignature
