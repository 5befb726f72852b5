// Exact decimal expansion with a small unsigned big integer.
#include "output/decimal_digits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace standwave {

namespace {

// Little-endian 32-bit limbs; 36 of them hold 2^1074 and a factor of 10 more,
// the most any double needs.
struct BigUnsigned {
  std::array<std::uint32_t, 36> limbs{};
  int size = 0;  // limbs in use; the top one is nonzero unless size is 0
};

void trim(BigUnsigned& number) {
  while (number.size > 0 && number.limbs[static_cast<std::size_t>(number.size - 1)] == 0) --number.size;
}

BigUnsigned fromU64(std::uint64_t value) {
  BigUnsigned number;
  number.limbs[0] = static_cast<std::uint32_t>(value);
  number.limbs[1] = static_cast<std::uint32_t>(value >> 32);
  number.size = 2;
  trim(number);
  return number;
}

void shiftLeft(BigUnsigned& number, int bits) {
  const int whole = bits / 32;
  const int part = bits % 32;
  for (int i = number.size - 1; i >= 0; --i) {
    const std::uint64_t limb = number.limbs[static_cast<std::size_t>(i)];
    const std::uint64_t moved = limb << part;
    const auto target = static_cast<std::size_t>(i) + static_cast<std::size_t>(whole);
    number.limbs[target + 1] |= static_cast<std::uint32_t>(moved >> 32);
    number.limbs[target] = static_cast<std::uint32_t>(moved);
  }
  for (int i = 0; i < whole; ++i) number.limbs[static_cast<std::size_t>(i)] = 0;
  number.size += whole + 1;
  trim(number);
}

void multiplySmall(BigUnsigned& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < number.size; ++i) {
    const std::uint64_t product =
        static_cast<std::uint64_t>(number.limbs[static_cast<std::size_t>(i)]) * factor + carry;
    number.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) number.limbs[static_cast<std::size_t>(number.size++)] = static_cast<std::uint32_t>(carry);
}

// Divides in place and returns the remainder.
std::uint32_t divideSmall(BigUnsigned& number, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = number.size - 1; i >= 0; --i) {
    const std::uint64_t current = (remainder << 32) | number.limbs[static_cast<std::size_t>(i)];
    number.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  trim(number);
  return static_cast<std::uint32_t>(remainder);
}

// The bits of `number` from `bit` up, removed from it (number < 2^(bit+32)).
std::uint32_t takeBitsFrom(BigUnsigned& number, int bit) {
  const int limb = bit / 32;
  const int offset = bit % 32;
  std::uint64_t high = 0;
  for (int i = number.size - 1; i >= limb; --i)
    high = (high << 32) | number.limbs[static_cast<std::size_t>(i)];  // at most two limbs: number < 2^(bit+32)
  const auto taken = static_cast<std::uint32_t>(high >> offset);
  const std::uint32_t keepMask = offset == 0 ? 0U : (1U << offset) - 1U;
  if (limb < number.size) {
    number.limbs[static_cast<std::size_t>(limb)] &= keepMask;
    for (int i = limb + 1; i < number.size; ++i) number.limbs[static_cast<std::size_t>(i)] = 0;
  }
  trim(number);
  return taken;
}

bool bitSet(const BigUnsigned& number, int bit) {
  const int limb = bit / 32;
  return limb < number.size && ((number.limbs[static_cast<std::size_t>(limb)] >> (bit % 32)) & 1U) != 0;
}

// The decimal digits of the expansion, one at a time: first those of the
// integer part, then those of the fraction (fraction / 2^fractionBits).
struct DigitStream {
  std::array<char, 320> integerDigits{};  // most significant first
  int integerCount = 0;
  int integerAt = 0;
  BigUnsigned fraction;
  int fractionBits = 0;
  // Most values have a fraction of at most 59 bits: ten times it still fits
  // 64 bits, so no big integer is needed.
  bool small = false;
  std::uint64_t smallFraction = 0;

  bool integerLeft() const { return integerAt < integerCount; }
  char next() {
    if (integerLeft()) return integerDigits[static_cast<std::size_t>(integerAt++)];
    if (small) {
      smallFraction *= 10;
      const auto digit = static_cast<char>('0' + (smallFraction >> fractionBits));
      smallFraction &= (std::uint64_t{1} << fractionBits) - 1;
      return digit;
    }
    multiplySmall(fraction, 10);
    return static_cast<char>('0' + takeBitsFrom(fraction, fractionBits));
  }
  // Whether what follows the digits taken so far is at least one half of the
  // last digit's unit.
  bool restAtLeastHalf() const {
    if (integerLeft()) return integerDigits[static_cast<std::size_t>(integerAt)] >= '5';
    if (fractionBits == 0) return false;
    if (small) return ((smallFraction >> (fractionBits - 1)) & 1U) != 0;
    return bitSet(fraction, fractionBits - 1);
  }
};

void setInteger(DigitStream& stream, BigUnsigned integer) {
  std::array<char, 320> reversed{};
  int count = 0;
  while (integer.size > 0) {
    std::uint32_t chunk = divideSmall(integer, 1'000'000'000U);
    for (int i = 0; i < 9 && (integer.size > 0 || chunk != 0); ++i) {
      reversed[static_cast<std::size_t>(count++)] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  }
  for (int i = 0; i < count; ++i)
    stream.integerDigits[static_cast<std::size_t>(i)] = reversed[static_cast<std::size_t>(count - 1 - i)];
  stream.integerCount = count;
}

}  // namespace

RoundedDigits roundedDecimal(double magnitude, int count) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((1ULL << 52) - 1);
  int binaryExponent = biased - 1075;  // magnitude = mantissa x 2^binaryExponent
  if (biased == 0) {
    binaryExponent = -1074;
  } else {
    mantissa |= 1ULL << 52;
  }

  DigitStream stream;
  if (binaryExponent >= 0) {
    BigUnsigned integer = fromU64(mantissa);
    shiftLeft(integer, binaryExponent);
    setInteger(stream, integer);
  } else {
    const int fractionBits = -binaryExponent;
    const std::uint64_t whole = fractionBits >= 64 ? 0 : mantissa >> fractionBits;
    setInteger(stream, fromU64(whole));
    const std::uint64_t fraction = fractionBits >= 64 ? mantissa : mantissa & ((1ULL << fractionBits) - 1);
    stream.fractionBits = fractionBits;
    stream.small = fractionBits <= 59;
    if (stream.small) {
      stream.smallFraction = fraction;
    } else {
      stream.fraction = fromU64(fraction);
    }
  }

  RoundedDigits rounded;
  count = std::clamp(count, 1, kMaxRoundedDigits);
  // Leading zeros of a value below 1 only move the exponent.
  int exponent = stream.integerCount - 1;
  char digit = stream.next();
  while (digit == '0') {
    digit = stream.next();
    --exponent;
  }
  rounded.digits[0] = digit;
  for (int i = 1; i < count; ++i) rounded.digits[static_cast<std::size_t>(i)] = stream.next();
  if (stream.restAtLeastHalf()) {
    int i = count - 1;
    while (i >= 0 && rounded.digits[static_cast<std::size_t>(i)] == '9')
      rounded.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++rounded.digits[static_cast<std::size_t>(i)];
    } else {
      rounded.digits[0] = '1';
      ++exponent;
    }
  }
  rounded.exponent = exponent;
  return rounded;
}

}  // namespace standwave
