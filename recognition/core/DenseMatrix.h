#pragma once
/// Dense row-major matrix used as working storage by the matching methods.

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

namespace Scrivio::InkMatch
{

template <typename T>
class Matrix
{
public:
    Matrix() = default;
    Matrix(int rows, int cols) { Resize(rows, cols); }

    Matrix(const Matrix& other) { *this = other; }
    Matrix& operator=(const Matrix& other)
    {
        if (this != &other)
        {
            Resize(other._rows, other._cols);
            for (std::size_t k = 0; k < Size(); ++k)
                _data[k] = other._data[k];
        }
        return *this;
    }
    Matrix(Matrix&& other) noexcept { *this = std::move(other); }
    Matrix& operator=(Matrix&& other) noexcept
    {
        _rows = std::exchange(other._rows, 0);
        _cols = std::exchange(other._cols, 0);
        _capacity = std::exchange(other._capacity, 0);
        _data = std::move(other._data);
        return *this;
    }

    /// Makes the matrix rows x cols of value-initialised cells (old content is dropped). The
    /// storage is kept when it is large enough, so working tables cost no allocation per call.
    void Resize(int rows, int cols)
    {
        assert(rows >= 0 && cols >= 0 && "Matrix: dimensions must not be negative");
        _rows = rows;
        _cols = cols;
        if (Size() > _capacity)
        {
            _data = std::make_unique<T[]>(Size());
            _capacity = Size();
            return;
        }
        for (std::size_t k = 0; k < Size(); ++k)
            _data[k] = T{};
    }
    /// As Resize, but the cells keep unspecified old values: for tables that are fully written.
    void ResizeForOverwrite(int rows, int cols)
    {
        assert(rows >= 0 && cols >= 0 && "Matrix: dimensions must not be negative");
        _rows = rows;
        _cols = cols;
        if (Size() > _capacity)
        {
            _data = std::make_unique<T[]>(Size());
            _capacity = Size();
        }
    }
    /// Frees the storage (0 x 0).
    void Release()
    {
        _rows = 0;
        _cols = 0;
        _data.reset();
        _capacity = 0;
    }

    int Rows() const { return _rows; }
    int Cols() const { return _cols; }
    bool Empty() const { return Size() == 0; }

    T& operator()(int row, int col)
    {
        assert(row >= 0 && row < _rows && col >= 0 && col < _cols && "Matrix: index out of range");
        return _data[static_cast<std::size_t>(row) * _cols + col];
    }
    const T& operator()(int row, int col) const
    {
        assert(row >= 0 && row < _rows && col >= 0 && col < _cols && "Matrix: index out of range");
        return _data[static_cast<std::size_t>(row) * _cols + col];
    }

    /// The cells of one row (Cols() of them), for tight loops.
    T* Row(int row)
    {
        assert(row >= 0 && row < _rows && "Matrix: row out of range");
        return _data.get() + static_cast<std::size_t>(row) * _cols;
    }
    const T* Row(int row) const
    {
        assert(row >= 0 && row < _rows && "Matrix: row out of range");
        return _data.get() + static_cast<std::size_t>(row) * _cols;
    }

private:
    std::size_t Size() const { return static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_cols); }

    int _rows = 0;
    int _cols = 0;
    std::size_t _capacity = 0;
    std::unique_ptr<T[]> _data;
};

} // namespace Scrivio::InkMatch
