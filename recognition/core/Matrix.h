/*
 * Stores a rectangular table in one heap block owned by the matrix alone. Resize is where storage
 * is allocated: the sizing constructor, copying and Release go through it, so dimensions and
 * storage change together.
 */
#pragma once
/// Dense row-major matrix used as working storage by the matching methods.

#include <cassert>
#include <cstddef>
#include <memory>

namespace Scrivio::InkMatch
{

template <typename T>
class Matrix
{
public:
    Matrix() = default;
    Matrix(int rows, int cols) { Resize(rows, cols); }

    // The member initialisers have already made this an empty matrix, so assignment starts from a
    // valid state.
    Matrix(const Matrix& other) { *this = other; }
    Matrix& operator=(const Matrix& other)
    {
        // On self-assignment Resize would drop the very cells about to be copied.
        if (this != &other)
        {
            Resize(other._rows, other._cols);
            for (std::size_t k = 0; k < Size(); ++k)
                _data[k] = other._data[k];
        }
        return *this;
    }
    Matrix(Matrix&&) noexcept = default;
    Matrix& operator=(Matrix&&) noexcept = default;

    /// Reallocates to rows × cols value-initialised cells (old content is dropped).
    void Resize(int rows, int cols)
    {
        assert(rows >= 0 && cols >= 0 && "Matrix: dimensions must not be negative");
        _rows = rows;
        _cols = cols;
        // Float cells start at 0. An empty shape such as 0 × 5 holds no storage but still reports
        // its 5 columns.
        _data = Size() ? std::make_unique<T[]>(Size()) : nullptr;
    }
    /// Drops the storage (0 × 0).
    void Release() { Resize(0, 0); }

    int Rows() const { return _rows; }
    int Cols() const { return _cols; }
    bool Empty() const { return Size() == 0; }

    T& operator()(int row, int col)
    {
        assert(row >= 0 && row < _rows && col >= 0 && col < _cols && "Matrix: index out of range");
        // In a 3 × 4 matrix, cell (1, 2) is element 1 * 4 + 2 = 6.
        return _data[static_cast<std::size_t>(row) * _cols + col];
    }
    const T& operator()(int row, int col) const
    {
        assert(row >= 0 && row < _rows && col >= 0 && col < _cols && "Matrix: index out of range");
        return _data[static_cast<std::size_t>(row) * _cols + col];
    }

private:
    // Widened before multiplying: 50000 × 50000 cells would overflow an int product.
    std::size_t Size() const { return static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_cols); }

    int _rows = 0;
    int _cols = 0;
    std::unique_ptr<T[]> _data;
};

} // namespace Scrivio::InkMatch
