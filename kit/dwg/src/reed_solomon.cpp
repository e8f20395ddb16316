#include "reed_solomon.h"

#include <cassert>
#include <cstring>

namespace kit::dwg::detail {

namespace {

constexpr int kMaxCheck = 64;

}  // namespace

ReedSolomon::ReedSolomon(unsigned fieldPolynomial, int checkBytes) : m_check(checkBytes)
{
    assert(checkBytes > 0 && checkBytes <= kMaxCheck);
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
        m_exp[i] = uint8_t(x);
        m_exp[i + 255] = uint8_t(x);
        m_log[x] = i;
        x <<= 1;
        if (x & 0x100)
            x ^= fieldPolynomial;
    }
    // g(x) = (x - a^1)(x - a^2)...(x - a^checkBytes); in GF(2^8) minus is plus.
    m_generator[0] = 1;
    for (int r = 1; r <= m_check; ++r) {
        const uint8_t root = power(r);
        for (int j = r; j > 0; --j)
            m_generator[j] = uint8_t(m_generator[j - 1] ^ mul(m_generator[j], root));
        m_generator[0] = mul(m_generator[0], root);
    }
    for (int v = 0; v < 256; ++v)
        for (int j = 0; j < m_check; ++j) {
            m_products[v][j] = mul(uint8_t(v), m_generator[j]);
            if (j < 8)
                m_packedProducts[v] |= uint64_t(m_products[v][j]) << (8 * j);
        }
}

void ReedSolomon::encode(uint8_t* codeword) const
{
    // With the data d(x) in the low coefficients, the check bytes p(x) at x^k make the codeword
    // a multiple of g(x) when p = d(x) x^checkBytes mod g, as x^255 = 1 modulo g.
    const int k = dataBytes();
    if (m_check <= 8) {
        // The remainder as a shift register in one word: byte j holds coefficient j.
        const int top = 8 * (m_check - 1);
        const uint64_t mask = m_check == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * m_check)) - 1;
        uint64_t r = 0;
        for (int i = k - 1; i >= 0; --i)
            r = ((r << 8) & mask) ^ m_packedProducts[uint8_t(codeword[i] ^ (r >> top))];
        for (int j = 0; j < m_check; ++j)
            codeword[k + j] = uint8_t(r >> (8 * j));
        return;
    }
    uint8_t rem[kMaxCheck] = {};
    for (int i = k - 1; i >= 0; --i) {
        const uint8_t* product = m_products[codeword[i] ^ rem[m_check - 1]].data();
        for (int j = m_check - 1; j > 0; --j)
            rem[j] = uint8_t(rem[j - 1] ^ product[j]);
        rem[0] = product[0];
    }
    std::memcpy(codeword + k, rem, size_t(m_check));
}

void ReedSolomon::encode4(uint8_t* const codewords[4]) const
{
    if (m_check > 8) {
        for (int c = 0; c < 4; ++c)
            encode(codewords[c]);
        return;
    }
    const int k = dataBytes();
    const int top = 8 * (m_check - 1);
    const uint64_t mask = m_check == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * m_check)) - 1;
    const uint8_t *c0 = codewords[0], *c1 = codewords[1], *c2 = codewords[2], *c3 = codewords[3];
    uint64_t r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    for (int i = k - 1; i >= 0; --i) {
        r0 = ((r0 << 8) & mask) ^ m_packedProducts[uint8_t(c0[i] ^ (r0 >> top))];
        r1 = ((r1 << 8) & mask) ^ m_packedProducts[uint8_t(c1[i] ^ (r1 >> top))];
        r2 = ((r2 << 8) & mask) ^ m_packedProducts[uint8_t(c2[i] ^ (r2 >> top))];
        r3 = ((r3 << 8) & mask) ^ m_packedProducts[uint8_t(c3[i] ^ (r3 >> top))];
    }
    const uint64_t r[4] = {r0, r1, r2, r3};
    for (int c = 0; c < 4; ++c)
        for (int j = 0; j < m_check; ++j)
            codewords[c][k + j] = uint8_t(r[c] >> (8 * j));
}

int ReedSolomon::correct(uint8_t* codeword) const
{
    // Syndromes S_j = c(a^j), j = 1 .. checkBytes; all zero for an intact codeword.
    uint8_t s[kMaxCheck];
    bool intact = true;
    auto syndromes = [&](const uint8_t* c) {
        intact = true;
        for (int j = 0; j < m_check; ++j) {
            const uint8_t x = power(j + 1);
            uint8_t v = 0;
            for (int i = kLength - 1; i >= 0; --i)
                v = uint8_t(mul(v, x) ^ c[i]);
            s[j] = v;
            intact = intact && v == 0;
        }
    };
    syndromes(codeword);
    if (intact)
        return 0;

    // Berlekamp-Massey: the shortest error locator Lambda(x) = prod (1 - X_k x) that generates the
    // syndromes.
    uint8_t lambda[kMaxCheck + 1] = {1};
    uint8_t prev[kMaxCheck + 1] = {1};
    int errors = 0;
    int shift = 1;
    uint8_t prevDiscrepancy = 1;
    for (int n = 0; n < m_check; ++n) {
        uint8_t d = s[n];
        for (int i = 1; i <= errors; ++i)
            d ^= mul(lambda[i], s[n - i]);
        if (d == 0) {
            ++shift;
            continue;
        }
        const uint8_t factor = div(d, prevDiscrepancy);
        if (2 * errors <= n) {
            uint8_t before[kMaxCheck + 1];
            std::memcpy(before, lambda, sizeof lambda);
            for (int i = 0; i + shift <= m_check; ++i)
                lambda[i + shift] ^= mul(factor, prev[i]);
            errors = n + 1 - errors;
            std::memcpy(prev, before, sizeof prev);
            prevDiscrepancy = d;
            shift = 1;
        } else {
            for (int i = 0; i + shift <= m_check; ++i)
                lambda[i + shift] ^= mul(factor, prev[i]);
            ++shift;
        }
    }
    if (2 * errors > m_check)
        return -1;

    // Omega(x) = S(x) Lambda(x) mod x^checkBytes, S(x) = sum S_(j+1) x^j.
    uint8_t omega[kMaxCheck] = {};
    for (int i = 0; i < m_check; ++i)
        for (int j = 0; j <= errors && j <= i; ++j)
            omega[i] ^= mul(s[i - j], lambda[j]);

    // Chien search for the roots X^-1 = a^(255 - i) of Lambda, then Forney for the error values
    // e = Omega(X^-1) / Lambda'(X^-1) (the first root being a^1).
    uint8_t fixed[kLength];
    std::memcpy(fixed, codeword, kLength);
    int found = 0;
    for (int i = 0; i < kLength && found <= errors; ++i) {
        const uint8_t xinv = power(255 - i);
        uint8_t value = 0;
        uint8_t xp = 1;
        for (int j = 0; j <= errors; ++j) {
            value ^= mul(lambda[j], xp);
            xp = mul(xp, xinv);
        }
        if (value != 0)
            continue;
        ++found;
        uint8_t num = 0;
        xp = 1;
        for (int j = 0; j < m_check; ++j) {
            num ^= mul(omega[j], xp);
            xp = mul(xp, xinv);
        }
        // Lambda'(x): in characteristic 2 only the odd powers survive, as x^(j-1).
        uint8_t den = 0;
        const uint8_t xinv2 = mul(xinv, xinv);
        xp = 1;
        for (int j = 1; j <= errors; j += 2) {
            den ^= mul(lambda[j], xp);
            xp = mul(xp, xinv2);
        }
        if (den == 0)
            return -1;
        fixed[i] ^= div(num, den);
    }
    if (found != errors)
        return -1;
    syndromes(fixed);
    if (!intact)
        return -1;
    std::memcpy(codeword, fixed, kLength);
    return errors;
}

const ReedSolomon& r2007SystemCode()
{
    static const ReedSolomon code(0x169, 16);
    return code;
}

const ReedSolomon& r2007DataCode()
{
    static const ReedSolomon code(0x169, 4);
    return code;
}

}  // namespace kit::dwg::detail
